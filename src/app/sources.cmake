# The executable's game-level commands.
list(APPEND VEXA_GAME_SOURCES
  src/app/race_report.cpp
)
