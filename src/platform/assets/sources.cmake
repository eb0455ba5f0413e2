# Scene, prefab and data-asset files and the component registry.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/assets/data_file_error.cpp
)
