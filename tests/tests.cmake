# One test program per subsystem; each lists its files in tests/<path>/tests.cmake.
function(vexa_test name)
  add_executable(test_${name} ${ARGN})
  target_link_libraries(test_${name} PRIVATE vexa_game GTest::gtest GTest::gtest_main GTest::gmock vexa_warnings)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(VEXA_SANITIZE)
    target_sources(test_${name} PRIVATE $<TARGET_OBJECTS:vexa_sanitizer_defaults>)
    # Lets the slowest cases step aside under the sanitizers, saying so.
    target_compile_definitions(test_${name} PRIVATE VEXA_SANITIZED=1)
  endif()
  if(VEXA_PCH)
    # Every test program has the same flags, so all share the first one's header.
    get_property(first GLOBAL PROPERTY VEXA_PCH_TEST)
    if(first)
      target_precompile_headers(test_${name} REUSE_FROM ${first})
    else()
      target_precompile_headers(test_${name} PRIVATE ${VEXA_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
      set_property(GLOBAL PROPERTY VEXA_PCH_TEST test_${name})
    endif()
  endif()
  target_compile_definitions(test_${name} PRIVATE VEXA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    VEXA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "VEXA_EXE=$<TARGET_FILE:vexa-racer>")
endfunction()

vexa_include_subsystems(tests.cmake platform/core platform/assets platform/prefs platform/input platform/audio
  platform/physics platform/route platform/track platform/render platform/ui platform/app
  state car race ai championship menu input settings app dist)
