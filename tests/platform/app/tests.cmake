vexa_test(platform_app
  tests/platform/app/app_components_test.cpp
  tests/platform/app/game_start_test.cpp
  tests/platform/app/race_sound_test.cpp
  tests/platform/app/standard_modules_test.cpp
)
add_dependencies(test_platform_app vexa-racer)
