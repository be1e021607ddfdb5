# Installing Morvell like any Linux program: every install rule of the
# project is here, one rule per thing, and the Debian package (CPack) is
# made from them (scripts/package.sh).
include(GNUInstallDirs)

set(MORVELL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/morvell)
set(MORVELL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# Installed programs find libio4710 in ../lib (relative to the binary).
file(RELATIVE_PATH _morvell_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
set(MORVELL_INSTALL_RPATH "$ORIGIN/${_morvell_bin_to_lib}")

# --- The library, its public headers, pkg-config and CMake package ---------
install(TARGETS io4710 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/library/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT library FILES_MATCHING PATTERN "*.h")

# Both files find the prefix from their own place, so an installed tree can
# be moved (or unpacked into a scratch root) and still be found.
file(RELATIVE_PATH IO4710_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" IO4710_PC_TO_PREFIX "${IO4710_PC_TO_PREFIX}")
file(RELATIVE_PATH IO4710_CMAKE_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/cmake/io4710 /)
string(REGEX REPLACE "/$" "" IO4710_CMAKE_TO_PREFIX "${IO4710_CMAKE_TO_PREFIX}")
set(IO4710_PACKAGE_VERSION ${MORVELL_PACKAGE_VERSION})
configure_file(${MORVELL_PACKAGING_DIR}/io4710.pc.in ${PROJECT_BINARY_DIR}/packaging/io4710.pc @ONLY)
configure_file(${MORVELL_PACKAGING_DIR}/io4710Config.cmake.in ${PROJECT_BINARY_DIR}/packaging/io4710Config.cmake @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/io4710ConfigVersion.cmake
  VERSION ${MORVELL_PACKAGE_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/io4710.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT library)
install(FILES ${PROJECT_BINARY_DIR}/packaging/io4710Config.cmake ${PROJECT_BINARY_DIR}/packaging/io4710ConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/io4710 COMPONENT library)

# --- The command line and the simulated line ---------------------------------
set_target_properties(morvell-cli morvell-sim PROPERTIES INSTALL_RPATH "${MORVELL_INSTALL_RPATH}")
install(TARGETS morvell-cli morvell-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/cli/morvell-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sim/seeds/ DESTINATION ${CMAKE_INSTALL_DATADIR}/morvell-sim/seeds
        COMPONENT programs FILES_MATCHING PATTERN "*.seed")

# --- The line service: its program, unit, user and example configuration -----
set_target_properties(morvell-lined PROPERTIES INSTALL_RPATH "${MORVELL_INSTALL_RPATH}")
install(TARGETS morvell-lined RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
set(MORVELL_LINED_BIN ${CMAKE_INSTALL_FULL_BINDIR}/morvell-lined)
set(MORVELL_LINED_EXAMPLE ${CMAKE_INSTALL_FULL_DATADIR}/doc/morvell/lined.conf.example)
set(MORVELL_LINED_DOC ${CMAKE_INSTALL_FULL_DATADIR}/doc/morvell/lined.md)
configure_file(${MORVELL_PACKAGING_DIR}/morvell-lined.service.in ${PROJECT_BINARY_DIR}/packaging/morvell-lined.service @ONLY)
# systemd's own places under the prefix (/usr/lib/... in the package).
install(FILES ${PROJECT_BINARY_DIR}/packaging/morvell-lined.service DESTINATION lib/systemd/system COMPONENT programs)
install(FILES ${MORVELL_PACKAGING_DIR}/morvell-lined.sysusers DESTINATION lib/sysusers.d RENAME morvell-lined.conf
        COMPONENT programs)
install(FILES ${MORVELL_PACKAGING_DIR}/lined.conf DESTINATION ${MORVELL_DOC_DIR} RENAME lined.conf.example
        COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/server/README.md DESTINATION ${MORVELL_DOC_DIR} RENAME lined.md COMPONENT programs)

# --- The manual ------------------------------------------------------------
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual/ DESTINATION ${MORVELL_DOC_DIR}/manual COMPONENT programs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.svg")
# The PDF is built on request (target morvell-pdf) and installed when it is there.
if(TARGET morvell-pdf)
  install(FILES ${PROJECT_BINARY_DIR}/morvell.pdf DESTINATION ${MORVELL_DOC_DIR} COMPONENT programs OPTIONAL)
endif()

# --- The program, its menu entry and icon -------------------------------------
if(TARGET morvell)
  set_target_properties(morvell PROPERTIES INSTALL_RPATH "${MORVELL_INSTALL_RPATH}")
  install(TARGETS morvell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  install(FILES ${MORVELL_PACKAGING_DIR}/morvell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
  install(FILES ${MORVELL_PACKAGING_DIR}/morvell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          COMPONENT programs)
endif()

# --- The Debian package --------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvell)
set(CPACK_PACKAGE_VERSION ${MORVELL_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "Morvell maintainers <morvell@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Commissioning and servicing of measuring transducers and I/O modules")
set(CPACK_PACKAGE_DESCRIPTION "Morvell reads, configures and tests measuring transducers and I/O modules on
RS-232/RS-485 lines. The package holds the program, the command line morvell-cli,
the line service morvell-lined (a systemd unit), the simulated line morvell-sim, the device-link library io4710 with its headers,
and the user's manual.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MORVELL_WEB_ADDRESS}")
# The Debian packages of the libraries the programs link (Qt 6 Widgets,
# PrintSupport, the C++ runtime), found by dpkg-shlibdeps when it is there.
find_program(MORVELL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MORVELL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libio4710 is in the package itself.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/library)
  # The platform plugins and Qt's translations are loaded at run time, so no
  # linked library names them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6charts6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n, libstdc++6, libc6")
endif()
# After installing: the line service's user (systemd-sysusers) and the units read again.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${MORVELL_PACKAGING_DIR}/postinst)
include(CPack)
