# The game, one list per subsystem.
list(APPEND VEXA_GAME_SOURCES
  src/game_components.cpp
)
# Subsystems join the build once they link together: car, race, ai, input and state follow.
foreach(sub app)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${sub}/sources.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/${sub}/sources.cmake)
  endif()
endforeach()
