# Input: key codes and their names, named channels, devices.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/input/key_code.cpp
  src/platform/input/raw_input_state.cpp
  src/platform/input/input_channel.cpp
  src/platform/input/input_latch.cpp
  src/platform/input/pad_slots.cpp
  src/platform/input/input_service.cpp
  src/platform/input/input_script.cpp
  src/platform/input/script_input_device.cpp
  src/platform/input/sdl_key_map.cpp
  src/platform/input/sdl_input_device.cpp
  src/platform/input/sdl_virtual_pad.cpp
  src/platform/input/pad_list.cpp
)
