# Installs like a Debian game: the program in bin/ (it finds its data at
# ../share/kerbside/data), the freedesktop .desktop entry and icons (a scalable
# SVG and PNGs drawn at build time by make_icon), a man page in section 6 and
# the copyright file; CPack turns the same layout into a .deb.
include(GNUInstallDirs)

install(TARGETS kerbside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kerbside/data
        FILES_MATCHING PATTERN "*.json")
install(FILES ${PROJECT_SOURCE_DIR}/cmake/kerbside.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/kerbside.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The PNG icons in the sizes desktops ask for, drawn by a small program of our own.
set(KERBSIDE_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(make_icon ${PROJECT_SOURCE_DIR}/cmake/make_icon.cpp
                         ${PROJECT_SOURCE_DIR}/src/platform/sdl/stb_implementation.cpp)
set(icon_dir ${PROJECT_BINARY_DIR}/icons)
set(icon_files "")
foreach(size IN LISTS KERBSIDE_ICON_SIZES)
  list(APPEND icon_files ${icon_dir}/${size}x${size}/kerbside.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND make_icon ${icon_dir} ${KERBSIDE_ICON_SIZES}
  DEPENDS make_icon COMMENT "Drawing the icons")
add_custom_target(kerbside_icons ALL DEPENDS ${icon_files})
foreach(size IN LISTS KERBSIDE_ICON_SIZES)
  install(FILES ${icon_dir}/${size}x${size}/kerbside.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The man page, with the version filled in and compressed as Debian keeps them.
configure_file(${PROJECT_SOURCE_DIR}/cmake/kerbside.6 ${PROJECT_BINARY_DIR}/man/kerbside.6 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/kerbside.6.gz
  COMMAND gzip -9nfk ${PROJECT_BINARY_DIR}/man/kerbside.6
  DEPENDS ${PROJECT_BINARY_DIR}/man/kerbside.6)
add_custom_target(kerbside_man ALL DEPENDS ${PROJECT_BINARY_DIR}/man/kerbside.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/man/kerbside.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerbside)
set(CPACK_PACKAGE_VENDOR "The Kerbside developers")
set(CPACK_PACKAGE_CONTACT "The Kerbside developers <kerbside@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "city bus-driving game")
set(CPACK_PACKAGE_DESCRIPTION "Drive a city bus through ten career levels: pick up passengers \
at their stops and take them to their drop-off stops before the level clock runs out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links (SDL2, Bullet, SQLite, epoxy, libstdc++...)
# come from dpkg-shlibdeps; the font and the GL drivers are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
