vexa_test(platform_ui
  tests/platform/ui/event_system_test.cpp
  tests/platform/ui/input_field_test.cpp
  tests/platform/ui/rich_text_test.cpp
  tests/platform/ui/scroll_rect_test.cpp
  tests/platform/ui/slider_test.cpp
  tests/platform/ui/text_layout_test.cpp
  tests/platform/ui/text_mesh_cache_test.cpp
  tests/platform/ui/toggle_test.cpp
  tests/platform/ui/ui_layout_test.cpp
  tests/platform/ui/ui_mesh_test.cpp
  tests/platform/ui/ui_painter_test.cpp
  tests/platform/ui/ui_raycast_test.cpp
  tests/platform/ui/ui_scene_file_test.cpp
  tests/platform/ui/ui_window_test.cpp
)
add_dependencies(test_platform_ui vexa-racer)
