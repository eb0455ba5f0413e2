# Render data components and the OpenGL renderer.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/render/trail.cpp
  src/platform/render/draw_batches.cpp
  src/platform/render/draw_list.cpp
  src/platform/render/effect_geometry.cpp
  src/platform/render/frame_target.cpp
  src/platform/render/gl_program.cpp
  src/platform/render/gpu_mesh_cache.cpp
  src/platform/render/gpu_textures.cpp
  src/platform/render/mesh_chunks.cpp
  src/platform/render/mesh_combiner.cpp
  src/platform/render/mesh_filter.cpp
  src/platform/render/particle_system.cpp
  src/platform/render/pixel_image.cpp
  src/platform/render/png_file.cpp
  src/platform/render/primitive_meshes.cpp
  src/platform/render/primitives.cpp
  src/platform/render/procedural_textures.cpp
  src/platform/render/program_uniforms.cpp
  src/platform/render/quality_settings.cpp
  src/platform/render/render_components.cpp
  src/platform/render/render_shaders.cpp
  src/platform/render/sky_region.cpp
  src/platform/render/stream_buffer.cpp
  src/platform/render/renderer.cpp
  src/platform/render/viewport.cpp
)
