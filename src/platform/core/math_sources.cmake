# Math helpers: vectors, quaternions, matrices, colours, random numbers, curves, web links.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/core/quaternion.cpp
  src/platform/core/matrix.cpp
)
