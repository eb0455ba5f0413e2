list(APPEND VEXA_GAME_SOURCES
  src/state/scene_names.cpp
)
