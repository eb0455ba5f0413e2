# Run at build time: writes OUT with the commit the sources are at, and only
# touches it when that changed, so an unchanged tree rebuilds nothing. Tags are
# left out: the commit is always named by its hash, with "-dirty" for local edits.
#   -DSOURCE_DIR=... -DOUT=... [-DFALLBACK=...]
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --always --dirty --abbrev=12 --exclude=*
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    set(commit "")
  endif()
endif()
if(commit STREQUAL "")
  set(commit "${FALLBACK}")
endif()
set(text "// Written by cmake/git_commit.cmake.\n#define VEXA_BUILD_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
