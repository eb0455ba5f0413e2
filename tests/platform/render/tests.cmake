vexa_test(platform_render
  tests/platform/render/draw_batches_test.cpp
  tests/platform/render/draw_list_test.cpp
  tests/platform/render/effect_geometry_test.cpp
  tests/platform/render/mesh_combiner_test.cpp
  tests/platform/render/mesh_filter_test.cpp
  tests/platform/render/particle_system_test.cpp
  tests/platform/render/png_file_test.cpp
  tests/platform/render/primitive_meshes_test.cpp
  tests/platform/render/primitives_test.cpp
  tests/platform/render/procedural_textures_test.cpp
  tests/platform/render/quality_settings_test.cpp
  tests/platform/render/renderer_test.cpp
  tests/platform/render/trail_test.cpp
  tests/platform/render/viewport_test.cpp
  tests/platform/render/window_test.cpp
)
add_dependencies(test_platform_render vexa-racer)
