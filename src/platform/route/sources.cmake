# The waypoint circuit: a smoothed closed route measured by distance.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/route/smooth_route.cpp
  src/platform/route/waypoint_circuit.cpp
)
