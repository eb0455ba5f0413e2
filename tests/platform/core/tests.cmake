if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/math_tests.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/math_tests.cmake)
endif()
vexa_test(platform_core
  tests/platform/core/atomic_write_test.cpp
  tests/platform/core/lifecycle_test.cpp
  tests/platform/core/log_test.cpp
  tests/platform/core/transform_test.cpp
  tests/platform/core/routine_test.cpp
  tests/platform/core/scene_manager_test.cpp
)
