list(APPEND VEXA_GAME_SOURCES
  src/input/check_for_inputs.cpp
  src/input/default_bindings.cpp
  src/input/default_inputs_values.cpp
  src/input/init_mobile_inputs.cpp
  src/input/input_components.cpp
  src/input/mobile_buttons.cpp
  src/input/pause_keys.cpp
  src/input/setup_default_inputs.cpp
  src/input/setup_inputs.cpp
  src/input/setup_inputs_wait.cpp
  src/input/show_on_touch_screen.cpp
  src/input/update_car_setting_in_ui.cpp
  src/input/vexa_change_button_navigation.cpp
)
