# Headless races against plain Bullet replaying their physics work, and the races' memory.
vexa_bench(race bench/race_bench.cpp bench/bullet_replay.cpp)
target_link_libraries(bench_race PRIVATE PkgConfig::BULLET)
target_compile_definitions(bench_race PRIVATE VEXA_EXE_PATH="$<TARGET_FILE:vexa-racer>")
add_dependencies(bench_race vexa-racer)
