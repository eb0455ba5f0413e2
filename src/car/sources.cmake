# Car simulation.
list(APPEND VEXA_GAME_SOURCES
  src/car/car_components.cpp
  src/car/car_controller.cpp
  src/car/car_controller_controls.cpp
  src/car/car_controller_setup.cpp
  src/car/grip_datas.cpp
  src/car/surface_manager.cpp
)
