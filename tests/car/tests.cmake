vexa_test(car
  tests/car/car_controller_drive_test.cpp
  tests/car/car_controller_controls_test.cpp
  tests/car/car_controller_setup_test.cpp
)
