vexa_test(menu
  tests/menu/ctr_panel_test.cpp
  tests/menu/curve_effects_test.cpp
  tests/menu/manage_audio_test.cpp
  tests/menu/menu_manager_test.cpp
  tests/menu/obj_stamp_test.cpp
  tests/menu/quality_selector_test.cpp
)
