# Installing Netvoerder where Linux desktops look for it, and the Debian
# package made from that install (cpack -G DEB).
#
# The pictures of the windows are compiled into the program, so the install
# is the program, its menu entry, its icon in the sizes a desktop asks for,
# its AppStream entry for software centres, its manual page and the user
# guide with the Debian copyright and changelog. The data is never installed: it lives per user.

include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS netvoerder RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/netvoerder.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Small sizes are scaled down from the logo once and kept in the repository;
# the logo itself is the 512 pixel size.
set(NETVOERDER_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size ${NETVOERDER_ICON_SIZES})
  install(FILES resources/icons/hicolor/${size}x${size}/apps/netvoerder.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES resources/logo.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps
        RENAME netvoerder.png)
install(FILES README.md docs/handleiding.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/screenshots/1366x768 DESTINATION ${CMAKE_INSTALL_DOCDIR}/screenshots)
install(FILES packaging/org.example.netvoerder.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page comes from the program's own option list, so it always
# says what --help says; it and the changelog are installed compressed, as
# Debian wants them (gzip -n: no name or time stamp in the archive).
add_executable(netvoerder_manpage src/app/manualpage_tool.cpp)
target_link_libraries(netvoerder_manpage PRIVATE netvoerder_core)
set(NETVOERDER_MANPAGE ${CMAKE_BINARY_DIR}/netvoerder.1)
add_custom_command(OUTPUT ${NETVOERDER_MANPAGE}.gz
  COMMAND netvoerder_manpage ${NETVOERDER_MANPAGE}
  COMMAND gzip -9 -n -f -k ${NETVOERDER_MANPAGE}
  DEPENDS netvoerder_manpage
  COMMENT "Making the manual page netvoerder.1")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(netvoerder_packagefiles ALL DEPENDS ${NETVOERDER_MANPAGE}.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${NETVOERDER_MANPAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME netvoerder)
set(CPACK_PACKAGE_VENDOR "Netvoerder")
set(CPACK_PACKAGE_CONTACT "Netvoerder <netvoerder@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "logbook for the controller of an amateur-radio net")
set(CPACK_PACKAGE_DESCRIPTION
  "Netvoerder keeps the round sheet of an amateur-radio net (a ronde): the\n\
stations that check in, their turns, away and listening marks and the\n\
planned length of the net, with a station directory, notes, printing and\n\
PDF export. The program speaks Dutch. Its data lives in\n\
~/.local/share/netvoerder/.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links (Qt with its charts, mdbtools, the C++
# runtime) are read from the binary; the Qt plug-ins it loads at run time are
# named here: the SQLite and PostgreSQL drivers and the desktop platform
# plug-ins, and the toolkit's own Dutch texts for its standard dialogs,
# context menus and buttons; the voice data of the speech engine (espeak-ng's
# Dutch voice).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, qt6-translations-l10n, espeak-ng-data")
# Verdana's metric twin keeps the designed layout; without it DejaVu Sans serves.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arkpandora")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, qt6-wayland")

include(CPack)
