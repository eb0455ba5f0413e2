vexa_test(platform_math
  tests/platform/core/math_test.cpp
  tests/platform/core/quaternion_test.cpp
  tests/platform/core/random_curve_test.cpp
)
