vexa_bench(render bench/render_bench.cpp)
