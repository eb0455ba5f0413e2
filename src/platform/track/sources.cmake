# Track layouts (JSON) and their geometry: centre line, meshes, primitives, scenery models.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/track/json_fields.cpp
  src/platform/track/track_layout.cpp
  src/platform/track/track_layout_checks.cpp
  src/platform/track/track_centre.cpp
  src/platform/track/ground_mesh.cpp
  src/platform/track/primitives.cpp
  src/platform/track/track_mesh.cpp
  src/platform/track/track_scenery.cpp
  src/platform/track/track_picture.cpp
)
