vexa_test(platform_physics
  tests/platform/physics/raycast_test.cpp
  tests/platform/physics/overlap_test.cpp
  tests/platform/physics/contact_test.cpp
  tests/platform/physics/rigidbody_test.cpp
  tests/platform/physics/determinism_test.cpp
  tests/platform/physics/layers_test.cpp
)
