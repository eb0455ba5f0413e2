# Headless races against the bare Bullet work they need, and a 20-car race's peak memory.
vexa_bench(race bench/race_bench.cpp bench/bare_bullet_world.cpp)
target_link_libraries(bench_race PRIVATE PkgConfig::BULLET)
target_compile_definitions(bench_race PRIVATE VEXA_EXE_PATH="$<TARGET_FILE:vexa-racer>")
add_dependencies(bench_race vexa-racer)
