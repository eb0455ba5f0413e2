vexa_test(platform_physics
  tests/platform/physics/raycast_test.cpp
  tests/platform/physics/bt_ray_test.cpp
  tests/platform/physics/bt_ray_scene_test.cpp
  tests/platform/physics/overlap_test.cpp
  tests/platform/physics/contact_test.cpp
  tests/platform/physics/rigidbody_test.cpp
  tests/platform/physics/ground_contact_test.cpp
  tests/platform/physics/determinism_test.cpp
  tests/platform/physics/layers_test.cpp
)
# The engine's plain-Bullet ray routine is checked against Bullet's own.
target_link_libraries(test_platform_physics PRIVATE PkgConfig::BULLET)
