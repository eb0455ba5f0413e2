vexa_test(menu
  tests/menu/manage_audio_test.cpp
  tests/menu/menu_manager_test.cpp
)
