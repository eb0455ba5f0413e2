# Putting an engine together for a run; handing web links to the desktop.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/app/app.cpp
  src/platform/app/app_components.cpp
  src/platform/app/load_scene_on_start.cpp
  src/platform/app/prefs_volume.cpp
  src/platform/app/standard_modules.cpp
  src/platform/app/url.cpp
  src/platform/app/window.cpp
  src/platform/app/window_screen.cpp
)
