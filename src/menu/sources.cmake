list(APPEND VEXA_GAME_SOURCES
  src/menu/ctr_panel.cpp
  src/menu/manage_audio.cpp
  src/menu/menu_components.cpp
  src/menu/menu_manager.cpp
  src/menu/obj_grow.cpp
  src/menu/obj_stamp.cpp
  src/menu/obj_translate.cpp
  src/menu/quality_selector.cpp
  src/menu/rotate.cpp
  src/menu/select_a_sprite.cpp
  src/menu/simple_rotation.cpp
  src/menu/simple_scale.cpp
)
