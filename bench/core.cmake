vexa_bench(core bench/core_bench.cpp)
