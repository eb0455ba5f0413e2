# Putting an engine together for a run.
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/app/app.cpp
  src/platform/app/window.cpp
)
