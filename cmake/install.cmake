# The desktop install, and the .deb CPack makes from it:
#   PREFIX/bin/selvarin
#   PREFIX/share/selvarin/{fonts,sprites,sounds,frames}/ and manifest.json   (the app looks here, from
#                                                  its own binary: see src/app/assets.h)
#   PREFIX/share/selvarin/scripts/menu_tour.txt   an automation script to try it with
#   PREFIX/share/applications/selvarin.desktop, PREFIX/share/icons/hicolor/scalable/apps/selvarin.svg
#   PREFIX/share/doc/selvarin/                    the fonts' licence
# The folders are fixed rather than GNUInstallDirs' so the binary always finds its files.
set(share share/selvarin)
install(TARGETS selvarin RUNTIME DESTINATION bin)
list(TRANSFORM SELVARIN_FONT_FILES PREPEND ${SELVARIN_BUILD_ASSET_DIR}/fonts/ OUTPUT_VARIABLE fonts)
list(TRANSFORM SELVARIN_SPRITE_FILES PREPEND ${SELVARIN_BUILD_ASSET_DIR}/sprites/ OUTPUT_VARIABLE sprites)
install(FILES ${fonts} ${SELVARIN_BUILD_ASSET_DIR}/fonts/COPYRIGHT-Noto.txt DESTINATION ${share}/fonts)
install(FILES ${sprites} DESTINATION ${share}/sprites)
install(FILES ${SELVARIN_SOUND_FILES} DESTINATION ${share}/sounds)
install(DIRECTORY ${SELVARIN_FRAME_DIR}/ DESTINATION ${share}/frames FILES_MATCHING PATTERN "*.frame")
install(FILES ${SELVARIN_MANIFEST_JSON} DESTINATION ${share})
install(FILES assets/desktop/selvarin.desktop DESTINATION share/applications)
install(FILES assets/icons/selvarin.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES tests/scripts/menu_tour.txt DESTINATION ${share}/scripts)
install(FILES ${SELVARIN_BUILD_ASSET_DIR}/fonts/COPYRIGHT-Noto.txt DESTINATION share/doc/selvarin)

set(CPACK_GENERATOR DEB)
# The settings reach cpack as they were given (a quote in the contact included).
set(CPACK_VERBATIM_VARIABLES TRUE)
set(CPACK_PACKAGE_NAME selvarin)
set(CPACK_PACKAGE_VENDOR "SELVARIN")
set(CPACK_PACKAGE_CONTACT "SELVARIN <${SELVARIN_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps reads the libraries the binary links (SDL2, SDL2_image, the C++ runtime) and
# writes their packages; SDL_mixer is opened when sound starts, so its package is named here.
# The fonts are in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
include(CPack)
