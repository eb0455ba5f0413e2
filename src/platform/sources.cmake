# The engine layer, one list per subsystem.
foreach(sub core assets prefs input audio physics route track render ui app)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${sub}/sources.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/${sub}/sources.cmake)
  endif()
endforeach()
