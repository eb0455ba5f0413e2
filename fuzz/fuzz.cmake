# libFuzzer targets, one per parser of outside input; configure with CMAKE_CXX_COMPILER=clang++
# and -DVEXA_BUILD_FUZZ=ON in a build folder of their own (the engine libraries get
# instrumented too). Each target takes the shipped content as its seeds; a run:
#   fuzz_prefab WORK_DIR assets/cars -max_total_time=60
# with WORK_DIR an empty folder for what the run finds, and the seeds per target:
#   scene_loader fuzz/corpus/scene_loader (-dict=fuzz/scene_loader.dict), prefab assets/cars,
#   data_asset assets/data, track_layout assets/tracks, input_script assets/scripts,
#   prefs_import fuzz/corpus/prefs_import, build_list and carousel_list assets/build.json
#   and assets/data/carousel.json (libFuzzer takes single files with -seed_inputs=), championship_state
#   fuzz/corpus/championship_state, best_times fuzz/corpus/best_times.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "fuzz targets need clang (CMAKE_CXX_COMPILER=clang++)")
endif()

# clang 14 cannot place -fsanitize=function's prologue data before coroutine pieces
# ("Cannot represent a difference across sections"); the other UB checks stay.
set(VEXA_FUZZ_SANITIZERS address,undefined)
set(VEXA_FUZZ_FLAGS -fsanitize=fuzzer-no-link,${VEXA_FUZZ_SANITIZERS} -fno-sanitize=function -fno-omit-frame-pointer)
foreach(lib vexa_platform vexa_game)
  target_compile_options(${lib} PRIVATE ${VEXA_FUZZ_FLAGS})
endforeach()
target_link_options(vexa_platform INTERFACE -fsanitize=${VEXA_FUZZ_SANITIZERS})
# Our warning list has GCC-only spellings.
target_compile_options(vexa_warnings INTERFACE -Wno-unknown-warning-option)

function(vexa_fuzz name)
  add_executable(fuzz_${name} fuzz/${name}_fuzz.cpp)
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,${VEXA_FUZZ_SANITIZERS} -fno-sanitize=function
                                              -fno-omit-frame-pointer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,${VEXA_FUZZ_SANITIZERS})
  target_link_libraries(fuzz_${name} PRIVATE vexa_game vexa_warnings)
endfunction()

vexa_fuzz(scene_loader)
target_compile_definitions(fuzz_scene_loader PRIVATE VEXA_FUZZ_ASSETS="${CMAKE_SOURCE_DIR}/tests/data/assets")
foreach(name prefab data_asset track_layout build_list)
  vexa_fuzz(${name})
  target_compile_definitions(fuzz_${name} PRIVATE VEXA_FUZZ_ASSETS="${CMAKE_SOURCE_DIR}/assets")
endforeach()
foreach(name input_script prefs_import carousel_list championship_state best_times)
  vexa_fuzz(${name})
endforeach()
