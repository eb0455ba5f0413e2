# `cmake --build build --target sweep`: the AI sweep over every circuit (tools/race_sweep.py), far
# too long for the test suite. The seeds come from VEXA_SWEEP_SEEDS (default 1-20), e.g.
#   VEXA_SWEEP_SEEDS=4-20 cmake --build build --target sweep
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_custom_target(sweep
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/race_sweep.py --exe $<TARGET_FILE:vexa-racer>
            --assets ${CMAKE_SOURCE_DIR}/assets
    DEPENDS vexa-racer
    USES_TERMINAL
    COMMENT "AI sweep over every circuit")
endif()
