# The car's driving step: cars standing and driving on a flat track square.
vexa_bench(car bench/car_bench.cpp)
target_include_directories(bench_car PRIVATE ${CMAKE_SOURCE_DIR}/tests)
