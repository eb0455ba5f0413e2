# Time to the first menu frame, in a window beside a minimal SDL2 + GL program, and headless.
add_executable(minimal_gl_window bench/minimal_gl_window.cpp)
target_link_libraries(minimal_gl_window PRIVATE PkgConfig::SDL2 PkgConfig::EPOXY)
vexa_bench(menu bench/menu_bench.cpp)
target_include_directories(bench_menu PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(bench_menu PRIVATE VEXA_EXE_PATH="$<TARGET_FILE:vexa-racer>"
  MINIMAL_GL_WINDOW_PATH="$<TARGET_FILE:minimal_gl_window>")
add_dependencies(bench_menu vexa-racer minimal_gl_window)
