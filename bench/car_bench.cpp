// One frame (one 0.02 s fixed step) of N cars running their control stage,
// driving step and the physics step, standing and driving in circles.
#include <benchmark/benchmark.h>

#include "car/car_fixture.h"

namespace {

using namespace car_test;

void runCars(benchmark::State& state, bool drive) {
    CarScene s;
    s.addGround();
    const int n = static_cast<int>(state.range(0));
    std::vector<CarController*> cars;
    for (int i = 0; i < n; ++i) {
        CarSpec spec;
        spec.position = {0.5f * static_cast<float>(i % 8), 0.1f, 0.6f * static_cast<float>(i / 8)};
        spec.playerNumber = i + 1;
        cars.push_back(s.addCar(spec).car);
    }
    s.steps(50);
    for (CarController* c : cars) {
        c->b_btn_Acce = drive;
        c->b_btn_Right = drive;
    }
    for (auto _ : state) s.steps(1);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CarsStanding(benchmark::State& state) { runCars(state, false); }
void BM_CarsDrivingInCircles(benchmark::State& state) { runCars(state, true); }

BENCHMARK(BM_CarsStanding)->Arg(1)->Arg(4)->Arg(8)->Arg(16);
BENCHMARK(BM_CarsDrivingInCircles)->Arg(1)->Arg(4)->Arg(8)->Arg(16);

} // namespace
