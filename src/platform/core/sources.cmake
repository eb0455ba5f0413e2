# Objects, components, routines, scenes, time, log and whole-file writes; math has its own list.
include(${CMAKE_CURRENT_LIST_DIR}/math_sources.cmake)
list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/core/atomic_write.cpp
  src/platform/core/log.cpp
  src/platform/core/component.cpp
  src/platform/core/game_object.cpp
  src/platform/core/transform.cpp
  src/platform/core/routine.cpp
  src/platform/core/routine_scheduler.cpp
  src/platform/core/scene.cpp
  src/platform/core/scene_manager.cpp
  src/platform/core/engine.cpp
  src/platform/core/mesh.cpp
  src/platform/core/utf8.cpp
)
