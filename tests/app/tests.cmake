vexa_test(app tests/app/carousel_list_test.cpp tests/app/cli_test.cpp tests/app/game_start_test.cpp tests/app/menu_flow_test.cpp tests/app/menu_looks_flow_test.cpp tests/app/race_end_flow_test.cpp
  tests/app/race_command_test.cpp tests/app/race_runner_test.cpp tests/app/race_thread_test.cpp)
add_dependencies(test_app vexa-racer)
