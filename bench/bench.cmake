# Benchmarks, one program per file.
function(vexa_bench name)
  add_executable(bench_${name} ${ARGN})
  target_link_libraries(bench_${name} PRIVATE vexa_game benchmark::benchmark benchmark::benchmark_main vexa_warnings)
endfunction()
foreach(b core assets physics car race render ui menu)
  include(${CMAKE_CURRENT_LIST_DIR}/${b}.cmake)
endforeach()
