# Car simulation.
list(APPEND VEXA_GAME_SOURCES
  src/car/car_components.cpp
  src/car/car_controller.cpp
  src/car/car_controller_controls.cpp
  src/car/car_controller_setup.cpp
  src/car/car_table.cpp
  src/car/grip_datas.cpp
  src/car/surface_manager.cpp
  src/car/car_controller_respawn.cpp
  src/car/car_controller_contacts.cpp
  src/car/respawn_order.cpp
  src/car/check_car_on_his_back.cpp
  src/car/count_unpaused.cpp
  src/car/car_path_follow.cpp
  src/car/impact.cpp
  src/car/vexa_skid.cpp
  src/car/slow_down_car.cpp
  src/car/change_models.cpp
  src/car/kmh.cpp
  src/car/cam_follow.cpp
  src/car/drive_log.cpp
)
