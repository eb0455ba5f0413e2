vexa_test(platform_prefs
  tests/platform/prefs/pref_module_test.cpp
  tests/platform/prefs/pref_store_crash_test.cpp
  tests/platform/prefs/pref_store_damage_test.cpp
  tests/platform/prefs/pref_store_test.cpp
  tests/platform/prefs/prefs_command_test.cpp
)
# The tests build and inspect raw database files.
target_link_libraries(test_platform_prefs PRIVATE SQLite::SQLite3)
