list(APPEND VEXA_GAME_SOURCES
  src/menu/manage_audio.cpp
  src/menu/menu_components.cpp
  src/menu/menu_manager.cpp
)
