# The car's driving step: fixture cars standing and driving on a flat track square, and the
# shipped templates racing round the test oval beside the bare Bullet work of the same step.
vexa_bench(car bench/car_bench.cpp bench/bare_bullet_world.cpp)
target_include_directories(bench_car PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# The bare Bullet baseline needs Bullet itself.
target_link_libraries(bench_car PRIVATE PkgConfig::BULLET)
