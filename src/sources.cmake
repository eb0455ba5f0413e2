# The game, one list per subsystem.
list(APPEND VEXA_GAME_SOURCES
  src/game_components.cpp
  src/game_ui_actions.cpp
)
foreach(sub state car race ai championship menu input career settings app)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${sub}/sources.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/${sub}/sources.cmake)
  endif()
endforeach()
