# `cmake --install` lays out the standard tree; `cpack -G DEB` packs it.
include(GNUInstallDirs)
set(VEXA_APP_ID org.vexaracer.VexaRacer)
set(VEXA_SCREENSHOT_URL "https://vexaracer.org/screenshots" CACHE STRING
    "Where the metainfo's screenshots (docs/screenshots/*.png) are published")
set(VEXA_RELEASE_DATE "2026-12-25")  # the date of this version, not of the build

# The installed executable finds its data at this path from its own folder.
file(RELATIVE_PATH VEXA_INSTALLED_ASSETS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/vexa-racer)
set_property(SOURCE src/platform/assets/assets_root.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  VEXA_INSTALLED_ASSETS="${VEXA_INSTALLED_ASSETS}" VEXA_BUILD_DIR="${CMAKE_BINARY_DIR}")

configure_file(dist/linux/${VEXA_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${VEXA_APP_ID}.metainfo.xml @ONLY)

install(TARGETS vexa-racer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vexa-racer)
install(FILES dist/linux/${VEXA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${VEXA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256 512)
  install(FILES dist/linux/icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${VEXA_APP_ID}.png)
endforeach()
install(FILES dist/linux/vexa-racer.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME vexa-racer)
set(CPACK_PACKAGE_VENDOR "Vexa Racer developers")
set(CPACK_PACKAGE_CONTACT "Vexa Racer developers <dev@vexaracer.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade car racing, alone or two on a split screen")
set(CPACK_PACKAGE_DESCRIPTION "Race against computer-driven cars on closed circuits, alone or with a friend\n\
on a split screen, with the keyboard, gamepads or touch buttons.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the UI font, and OpenGL for the window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libgl1-mesa-dri")
include(CPack)
