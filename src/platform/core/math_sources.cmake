# Math helpers: vectors, quaternions, matrices, colours, random numbers, curves.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/core/quaternion.cpp
  src/platform/core/matrix.cpp
  src/platform/core/random.cpp
  src/platform/core/curve.cpp
)
