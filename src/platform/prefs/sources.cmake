# The preference store.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/prefs/pref_file.cpp
  src/platform/prefs/pref_module.cpp
  src/platform/prefs/pref_store.cpp
  src/platform/prefs/prefs_command.cpp
  src/platform/prefs/prefs_json.cpp
  src/platform/prefs/prefs_path.cpp
)
