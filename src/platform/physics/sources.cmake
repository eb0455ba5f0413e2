# Rigid bodies, colliders, layers and queries on Bullet.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/physics/layers.cpp
  src/platform/physics/raycast_hit.cpp
  src/platform/physics/collider.cpp
  src/platform/physics/box_collider.cpp
  src/platform/physics/sphere_collider.cpp
  src/platform/physics/capsule_collider.cpp
  src/platform/physics/mesh_collider.cpp
  src/platform/physics/rigidbody.cpp
  src/platform/physics/physics_world.cpp
  src/platform/physics/world_impl.cpp
  src/platform/physics/world_shapes.cpp
  src/platform/physics/world_body.cpp
  src/platform/physics/world_sync.cpp
  src/platform/physics/world_step.cpp
  src/platform/physics/world_events.cpp
  src/platform/physics/world_queries.cpp
  src/platform/physics/bt_ray.cpp
  src/platform/physics/bt_ray_scene.cpp
  src/platform/physics/bt_mesh_grid.cpp
  src/platform/physics/bt_box_grid.cpp
  src/platform/physics/world_sweep.cpp
)
