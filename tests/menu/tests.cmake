vexa_test(menu
  tests/menu/menu_manager_test.cpp
)
