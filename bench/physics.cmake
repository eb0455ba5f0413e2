# Ray casts against a track-sized mesh (ours and bare Bullet's) and physics steps with resting cars.
vexa_bench(physics bench/physics_bench.cpp)
# The bare Bullet baseline needs Bullet itself.
target_link_libraries(bench_physics PRIVATE PkgConfig::BULLET)
