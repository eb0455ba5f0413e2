vexa_bench(assets bench/assets_bench.cpp)
target_include_directories(bench_assets PRIVATE ${CMAKE_SOURCE_DIR}/tests)
