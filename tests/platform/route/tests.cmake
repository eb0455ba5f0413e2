vexa_test(platform_route
  tests/platform/route/waypoint_circuit_test.cpp
)
