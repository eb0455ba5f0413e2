# libFuzzer targets; configure with CMAKE_CXX_COMPILER=clang++ and -DVEXA_BUILD_FUZZ=ON
# in a build folder of their own (the engine libraries get instrumented too). A run:
#   fuzz_scene_loader WORK_DIR fuzz/corpus/scene_loader -dict=fuzz/scene_loader.dict -max_total_time=60
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "fuzz targets need clang (CMAKE_CXX_COMPILER=clang++)")
endif()

set(VEXA_FUZZ_SANITIZERS address,undefined)
foreach(lib vexa_platform vexa_game)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,${VEXA_FUZZ_SANITIZERS} -fno-omit-frame-pointer)
endforeach()
target_link_options(vexa_platform INTERFACE -fsanitize=${VEXA_FUZZ_SANITIZERS})
# Our warning list has GCC-only spellings.
target_compile_options(vexa_warnings INTERFACE -Wno-unknown-warning-option)

add_executable(fuzz_scene_loader fuzz/scene_loader_fuzz.cpp)
target_include_directories(fuzz_scene_loader PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(fuzz_scene_loader PRIVATE VEXA_FUZZ_ASSETS="${CMAKE_SOURCE_DIR}/tests/data/assets")
target_compile_options(fuzz_scene_loader PRIVATE -fsanitize=fuzzer,${VEXA_FUZZ_SANITIZERS} -fno-omit-frame-pointer)
target_link_options(fuzz_scene_loader PRIVATE -fsanitize=fuzzer,${VEXA_FUZZ_SANITIZERS})
target_link_libraries(fuzz_scene_loader PRIVATE vexa_game vexa_warnings)
