# The game, one list per subsystem.
list(APPEND VEXA_GAME_SOURCES
  src/game_components.cpp
  src/game_ui_actions.cpp
)
vexa_include_subsystems(sources.cmake state car race ai championship menu input career settings app)
