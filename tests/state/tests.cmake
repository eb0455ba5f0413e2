vexa_test(state
  tests/state/pref_keys_test.cpp
  tests/state/scene_names_test.cpp
)
