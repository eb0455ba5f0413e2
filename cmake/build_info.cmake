# The version and commit that `vexa-racer --version` prints. The commit is read
# at every build (a source tarball outside git gets VEXA_BUILD_COMMIT).
set(VEXA_BUILD_COMMIT "unknown" CACHE STRING "Commit reported by --version when the sources are not in git")
set(VEXA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
add_custom_target(vexa_build_commit
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${VEXA_GENERATED_DIR}/build_commit.h
          -DFALLBACK=${VEXA_BUILD_COMMIT} -P ${CMAKE_SOURCE_DIR}/cmake/git_commit.cmake
  BYPRODUCTS ${VEXA_GENERATED_DIR}/build_commit.h
  COMMENT "Reading the source commit")
# Only the executable links this, so a new commit relinks nothing else.
add_library(vexa_build_info STATIC src/app/build_info.cpp)
add_dependencies(vexa_build_info vexa_build_commit)
target_include_directories(vexa_build_info PRIVATE ${VEXA_GENERATED_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(vexa_build_info PRIVATE VEXA_VERSION="${PROJECT_VERSION}")
target_link_libraries(vexa_build_info PRIVATE vexa_warnings)
