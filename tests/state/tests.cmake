vexa_test(state
  tests/state/pref_keys_test.cpp
)
