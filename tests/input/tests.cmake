vexa_test(input
  tests/input/default_bindings_test.cpp
)
