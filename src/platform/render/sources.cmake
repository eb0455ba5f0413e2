# Render data components (drawn by the renderer).
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/render/trail.cpp
)
