# Scene, prefab and data-asset files and the component registry.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/assets/data_file_error.cpp
  src/platform/assets/json_read.cpp
  src/platform/assets/field_traits.cpp
  src/platform/assets/component_registry.cpp
  src/platform/assets/asset_store.cpp
  src/platform/assets/assets_root.cpp
  src/platform/assets/instantiate.cpp
  src/platform/assets/name_index.cpp
  src/platform/assets/scene_file.cpp
  src/platform/assets/platform_components.cpp
  src/platform/assets/physics_components.cpp
)
