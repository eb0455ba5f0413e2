# UI: canvases, rect layout, images, texts, widgets, the event system and their drawing over the cameras.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/ui/button.cpp
  src/platform/ui/event_system.cpp
  src/platform/ui/font.cpp
  src/platform/ui/glyph_atlas.cpp
  src/platform/ui/input_field.cpp
  src/platform/ui/layout_group.cpp
  src/platform/ui/rich_text.cpp
  src/platform/ui/scroll_rect.cpp
  src/platform/ui/scrollbar.cpp
  src/platform/ui/selectable.cpp
  src/platform/ui/slider.cpp
  src/platform/ui/text_layout.cpp
  src/platform/ui/text_mesh_cache.cpp
  src/platform/ui/toggle.cpp
  src/platform/ui/ui_components.cpp
  src/platform/ui/ui_event.cpp
  src/platform/ui/ui_event_traits.cpp
  src/platform/ui/ui_layout.cpp
  src/platform/ui/ui_mesh.cpp
  src/platform/ui/ui_overlay.cpp
  src/platform/ui/ui_painter.cpp
  src/platform/ui/ui_sprites.cpp
  src/platform/ui/ui_system.cpp
)
