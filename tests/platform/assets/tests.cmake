vexa_test(platform_assets
  tests/platform/assets/field_read_test.cpp
  tests/platform/assets/scene_file_test.cpp
  tests/platform/assets/instantiate_test.cpp
  tests/platform/assets/data_file_error_test.cpp
  tests/platform/assets/build_list_test.cpp
  tests/platform/assets/component_registry_test.cpp
)
