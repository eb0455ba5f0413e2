list(APPEND VEXA_GAME_SOURCES
  src/race/computer_cars.cpp
  src/race/countdown.cpp
  src/race/game_manager.cpp
  src/race/game_manager_cameras.cpp
  src/race/game_manager_finish.cpp
  src/race/game_manager_roster.cpp
  src/race/game_pause.cpp
  src/race/inventories.cpp
  src/race/lap_counter.cpp
  src/race/lap_counter_finish.cpp
  src/race/lap_counter_nitro.cpp
  src/race/mobile_init_after_pause.cpp
  src/race/pause_manager.cpp
  src/race/pause_mobile.cpp
  src/race/race_components.cpp
  src/race/track/track_builder.cpp
)
