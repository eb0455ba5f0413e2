# The executable's game-level commands.
list(APPEND VEXA_GAME_SOURCES
  src/app/carousel_list.cpp
  src/app/race_championship.cpp
  src/app/race_report.cpp
  src/app/race_runner.cpp
  src/app/race_thread.cpp
  src/app/race_command.cpp
  src/app/wrong_way_watch.cpp
)
