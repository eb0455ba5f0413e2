vexa_test(platform_track
  tests/platform/track/track_layout_test.cpp
  tests/platform/track/ground_mesh_test.cpp
  tests/platform/track/primitives_test.cpp
  tests/platform/track/track_mesh_test.cpp
  tests/platform/track/track_picture_test.cpp
)
