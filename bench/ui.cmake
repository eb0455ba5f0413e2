vexa_bench(ui bench/ui_bench.cpp)
