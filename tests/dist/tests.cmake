vexa_test(dist
  tests/dist/man_page_test.cpp
  tests/dist/readme_keys_test.cpp
  tests/dist/icons_test.cpp
)
# The installed tree run from elsewhere, and the Debian package; both install
# from the build folder, so they take turns.
add_test(NAME InstallTree.RunsFromAnInstalledPrefix
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/dist/install_test.sh ${CMAKE_BINARY_DIR} ${VEXA_APP_ID})
add_test(NAME DebPackage.DependsOnTheLinkedLibrariesAndKeepsOutOfUserData
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/dist/deb_test.sh ${CMAKE_BINARY_DIR} ${VEXA_APP_ID})
set_tests_properties(InstallTree.RunsFromAnInstalledPrefix DebPackage.DependsOnTheLinkedLibrariesAndKeepsOutOfUserData
  PROPERTIES RESOURCE_LOCK vexa_install)
