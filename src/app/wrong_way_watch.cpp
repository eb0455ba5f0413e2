/*
 * Measures, for each roster slot, how long a car goes against its route. watch runs once per
 * frame, asks against about every car and adds dt to the episode under way; the first good frame
 * closes that episode. longest and longEpisodes can be read at any moment, even in the middle of
 * an episode.
 */
#include "app/wrong_way_watch.h"

#include <algorithm>

#include "car/car_controller.h"
#include "car/car_path_follow.h"
#include "platform/physics/rigidbody.h"

namespace vexa_game {

namespace {
constexpr float kBackSpeed = 0.2f;  // units/s back along the route that count as driving the wrong way

Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }
} // namespace

bool WrongWayWatch::against(const CarController& car) {
    if (car.b_CarIsRespawning || car.b_CountdownActivate || car.raceIsFinished) return false;
    const CarPathFollow* follow = car.getComponent<CarPathFollow>();
    if (!follow || !follow->pathExist) return false;
    const Vector3 route = flat(follow->progressPoint.direction);
    // Without a usable direction there is nothing to compare, and normalized() below would have no
    // length to divide by.
    if (route.magnitude() < 1e-6f) return false;
    const bool facing = vexa::dot(flat(car.transform().forward()), route) < 0;
    // The unit route makes the dot product a speed: -0.5 counts, a slight roll back of -0.1 does
    // not.
    const bool moving = car.rb && vexa::dot(flat(car.rb->velocity()), route.normalized()) < -kBackSpeed;
    return facing || moving;
}

void WrongWayWatch::watch(const std::vector<CarController*>& cars, float dt) {
    running_.resize(cars.size(), 0);
    longest_.resize(cars.size(), 0);
    long_.resize(cars.size(), 0);
    for (size_t i = 0; i < cars.size(); ++i) {
        const bool wrong = cars[i] && against(*cars[i]);
        if (wrong) {
            running_[i] += dt;
            longest_[i] = std::max(longest_[i], running_[i]);
            continue;
        }
        // Exactly 3 s is not yet long.
        if (running_[i] > kLongEpisode) ++long_[i];
        running_[i] = 0;
    }
}

int WrongWayWatch::longEpisodes(size_t slot) const {
    if (slot >= long_.size()) return 0;
    return long_[slot] + (running_[slot] > kLongEpisode ? 1 : 0);
}

} // namespace vexa_game
