vexa_test(input
  tests/input/check_for_inputs_test.cpp
  tests/input/default_bindings_test.cpp
  tests/input/pause_keys_test.cpp
  tests/input/setup_inputs_test.cpp
  tests/input/touch_controls_test.cpp
)
