vexa_test(dist
  tests/dist/man_page_test.cpp
  tests/dist/readme_keys_test.cpp
)
# The installed tree, run from elsewhere: tests/dist/install_test.sh.
add_test(NAME InstallTree.RunsFromAnInstalledPrefix
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/dist/install_test.sh ${CMAKE_BINARY_DIR} ${VEXA_APP_ID})
