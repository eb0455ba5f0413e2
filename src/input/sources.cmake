list(APPEND VEXA_GAME_SOURCES
  src/input/default_bindings.cpp
  src/input/default_inputs_values.cpp
  src/input/init_mobile_inputs.cpp
  src/input/input_components.cpp
  src/input/pause_keys.cpp
  src/input/setup_default_inputs.cpp
)
