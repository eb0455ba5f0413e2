vexa_test(race
  tests/race/best_times_test.cpp
  tests/race/computer_cars_test.cpp
  tests/race/countdown_test.cpp
  tests/race/game_manager_test.cpp
  tests/race/lap_counter_finish_test.cpp
  tests/race/lap_counter_test.cpp
  tests/race/leaderboard_system_test.cpp
  tests/race/pause_sound_run_test.cpp
  tests/race/pause_test.cpp
  tests/race/track/track_builder_test.cpp
  tests/race/track/track_read_ahead_test.cpp
  tests/race/track/track_setting_test.cpp
  tests/race/race_hud_test.cpp
  tests/race/time_result_test.cpp
  tests/race/touch_layout_test.cpp
)
# Its own program: OpenAL Soft reads its driver choice once per process.
vexa_test(race_sound tests/race/race_sound_test.cpp)
