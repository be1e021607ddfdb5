# The Debian packages, one per install component (cmake/install.cmake):
# libio4710-1, libio4710-dev, morvell and morvell-sim, stripped, each with its
# copyright and changelog, built by scripts/package.sh and checked with lintian.
set(MORVELL_MAINTAINER "Morvell maintainers <maintainers@morvell.example.org>"
    CACHE STRING "Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MORVELL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library dev programs sim)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# All four come from one source, the name the changelog gives.
set(CPACK_DEBIAN_PACKAGE_SOURCE morvell)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(MORVELL_WEB_ADDRESS)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MORVELL_WEB_ADDRESS}")
endif()
set(_morvell_same_library "libio4710-1 (= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libio4710-1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# Its shlibs file and the ldconfig trigger, as Debian wants them. (CPack also
# writes maintainer scripts that call ldconfig for a library in /usr/lib:
# scripts/package.sh takes them out again.)
configure_file(${MORVELL_PACKAGING_DIR}/libio4710-1/shlibs.in ${MORVELL_GENERATED_DIR}/libio4710-1/shlibs @ONLY)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${MORVELL_GENERATED_DIR}/libio4710-1/shlibs
    ${MORVELL_PACKAGING_DIR}/libio4710-1/triggers)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "device link to measuring transducers and I/O modules
The io4710 library talks to three-phase measuring transducers and RK37xx I/O
modules on RS-232/RS-485 lines and over the network line service: channels,
frames and their CRC, the command runner, device identity, decoding of
measurements, archives, tariffs and module operations.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libio4710-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${_morvell_same_library}")
set(CPACK_COMPONENT_DEV_DESCRIPTION "device link to measuring transducers - development files
The headers of the io4710 library (C99 and C++11 or newer), its pkg-config
file and its CMake package (find_package(io4710) gives io4710::io4710).")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME morvell)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION electronics)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "commissioning and servicing of measuring transducers
Morvell reads, configures and tests three-phase measuring transducers and
I/O modules on RS-232/RS-485 lines. The package holds the program, the
command line morvell-cli, the line service morvell-lined (a systemd unit) and
the user's manual.")
# After installing: the line service's user (systemd-sysusers) and the units read again.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_CONTROL_EXTRA ${MORVELL_PACKAGING_DIR}/postinst)

set(CPACK_DEBIAN_SIM_PACKAGE_NAME morvell-sim)
set(CPACK_DEBIAN_SIM_PACKAGE_SECTION electronics)
set(CPACK_COMPONENT_SIM_DESCRIPTION "simulated line of measuring transducers and I/O modules
morvell-sim serves simulated transducers, I/O modules and reference
instruments on pseudo-terminals, for trying Morvell and morvell-cli without
hardware, for tests and for demonstrations. Seeds describe the lines.")

# The Debian packages of the libraries the programs link (Qt 6, the C++
# runtime), found by dpkg-shlibdeps when it is there.
find_program(MORVELL_DPKG_SHLIBDEPS dpkg-shlibdeps)
# The platform plugins and Qt's translations are loaded at run time, so no
# linked library names them.
set(_morvell_qt_runtime "qt6-qpa-plugins, qt6-translations-l10n")
if(MORVELL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libio4710 comes from its own package (named below).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/library)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "${_morvell_same_library}, ${_morvell_qt_runtime}")
else()
  set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "${_morvell_same_library}, libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6charts6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), ${_morvell_qt_runtime}, libstdc++6, libc6")
  set(CPACK_DEBIAN_SIM_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
include(CPack)
