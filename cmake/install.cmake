# Installing Morvell like any Linux program: every install rule of the
# project is here, one rule per thing, and the Debian packages (CPack) are
# made from them (scripts/package.sh). Four packages, one component each:
#   library  -> libio4710-1    the shared library (libio4710.so.1)
#   dev      -> libio4710-dev  headers, libio4710.so, pkg-config, CMake package
#   programs -> morvell        the program, morvell-cli, morvell-lined, manual
#   sim      -> morvell-sim    the simulated line and its seeds
include(GNUInstallDirs)

set(MORVELL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(MORVELL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/morvell)
set(MORVELL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/morvell)
set(MORVELL_MAN_DIR ${PROJECT_SOURCE_DIR}/docs/man)
set(MORVELL_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)

# Installed into the system's own library folder the programs need no search
# path; installed anywhere else they find libio4710 in ../lib.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(MORVELL_INSTALL_RPATH "")
else()
  file(RELATIVE_PATH _morvell_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set(MORVELL_INSTALL_RPATH "$ORIGIN/${_morvell_bin_to_lib}")
endif()

# --- Files every package carries: copyright and changelog -------------------
# The changelog's newest entry must name the project's version.
file(STRINGS ${MORVELL_PACKAGING_DIR}/changelog _morvell_changelog_top LIMIT_COUNT 1)
if(NOT _morvell_changelog_top MATCHES "^morvell \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}: ${_morvell_changelog_top}")
endif()
# Man pages and the changelog are installed compressed, as Debian wants them
# (gzip -n: no name or time stamp, so the same input gives the same bytes).
find_program(MORVELL_GZIP gzip REQUIRED)
set(_morvell_compressed)
function(morvell_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${MORVELL_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  set(_morvell_compressed ${_morvell_compressed} ${output} PARENT_SCOPE)
endfunction()
morvell_gzip(${MORVELL_PACKAGING_DIR}/changelog ${MORVELL_GENERATED_DIR}/changelog.gz)
set(MORVELL_MAN_PAGES ${MORVELL_MAN_DIR}/morvell.1 ${PROJECT_SOURCE_DIR}/cli/morvell-cli.1
                      ${MORVELL_MAN_DIR}/morvell-lined.8 ${MORVELL_MAN_DIR}/morvell-sim.1)
foreach(_page ${MORVELL_MAN_PAGES})
  get_filename_component(_name ${_page} NAME)
  morvell_gzip(${_page} ${MORVELL_GENERATED_DIR}/${_name}.gz)
endforeach()
add_custom_target(morvell_compressed_docs ALL DEPENDS ${_morvell_compressed})

function(morvell_package_docs component package)
  install(FILES ${MORVELL_PACKAGING_DIR}/copyright ${MORVELL_GENERATED_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()
morvell_package_docs(library libio4710-1)
morvell_package_docs(dev libio4710-dev)
morvell_package_docs(programs morvell)
morvell_package_docs(sim morvell-sim)

# --- The library, its public headers, pkg-config and CMake package ---------
install(TARGETS io4710 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/library/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT dev FILES_MATCHING PATTERN "*.h")

# Both files find the prefix from their own place, so an installed tree can
# be moved (or unpacked into a scratch root) and still be found.
file(RELATIVE_PATH IO4710_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" IO4710_PC_TO_PREFIX "${IO4710_PC_TO_PREFIX}")
file(RELATIVE_PATH IO4710_CMAKE_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/cmake/io4710 /)
string(REGEX REPLACE "/$" "" IO4710_CMAKE_TO_PREFIX "${IO4710_CMAKE_TO_PREFIX}")
set(IO4710_PACKAGE_VERSION ${PROJECT_VERSION})
configure_file(${MORVELL_PACKAGING_DIR}/io4710.pc.in ${MORVELL_GENERATED_DIR}/io4710.pc @ONLY)
configure_file(${MORVELL_PACKAGING_DIR}/io4710Config.cmake.in ${MORVELL_GENERATED_DIR}/io4710Config.cmake @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${MORVELL_GENERATED_DIR}/io4710ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${MORVELL_GENERATED_DIR}/io4710.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
install(FILES ${MORVELL_GENERATED_DIR}/io4710Config.cmake ${MORVELL_GENERATED_DIR}/io4710ConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/io4710 COMPONENT dev)

# --- The command line --------------------------------------------------------
set_target_properties(morvell-cli PROPERTIES INSTALL_RPATH "${MORVELL_INSTALL_RPATH}")
install(TARGETS morvell-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(FILES ${MORVELL_GENERATED_DIR}/morvell-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)

# --- The simulated line and its seeds (found by name: morvell-sim --seed demo.seed)
install(TARGETS morvell-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sim)
install(FILES ${MORVELL_GENERATED_DIR}/morvell-sim.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT sim)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/sim/seeds/ DESTINATION ${CMAKE_INSTALL_DATADIR}/morvell-sim/seeds
        COMPONENT sim FILES_MATCHING PATTERN "*.seed")

# --- The line service: its program, unit, user and example configuration -----
set_target_properties(morvell-lined PROPERTIES INSTALL_RPATH "${MORVELL_INSTALL_RPATH}")
install(TARGETS morvell-lined RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(FILES ${MORVELL_GENERATED_DIR}/morvell-lined.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT programs)
set(MORVELL_LINED_BIN ${CMAKE_INSTALL_FULL_BINDIR}/morvell-lined)
set(MORVELL_LINED_EXAMPLE ${CMAKE_INSTALL_FULL_DATADIR}/doc/morvell/lined.conf.example)
set(MORVELL_LINED_DOC ${CMAKE_INSTALL_FULL_DATADIR}/doc/morvell/lined.md)
configure_file(${MORVELL_PACKAGING_DIR}/morvell-lined.service.in ${MORVELL_GENERATED_DIR}/morvell-lined.service @ONLY)
# systemd's own places under the prefix (/usr/lib/... in the package).
install(FILES ${MORVELL_GENERATED_DIR}/morvell-lined.service DESTINATION lib/systemd/system COMPONENT programs)
install(FILES ${MORVELL_PACKAGING_DIR}/morvell-lined.sysusers DESTINATION lib/sysusers.d RENAME morvell-lined.conf
        COMPONENT programs)
install(FILES ${MORVELL_PACKAGING_DIR}/lined.conf DESTINATION ${MORVELL_DOC_DIR} RENAME lined.conf.example
        COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/server/README.md DESTINATION ${MORVELL_DOC_DIR} RENAME lined.md COMPONENT programs)

# --- The manual: the program reads it from share/morvell/manual beside it ------
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual/ DESTINATION ${MORVELL_DATA_DIR}/manual COMPONENT programs
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.svg")
if(TARGET morvell-pdf)
  install(FILES ${PROJECT_BINARY_DIR}/morvell.pdf DESTINATION ${MORVELL_DATA_DIR} COMPONENT programs OPTIONAL)
endif()

# --- The program, its menu entry and icon -------------------------------------
if(TARGET morvell)
  set_target_properties(morvell PROPERTIES INSTALL_RPATH "${MORVELL_INSTALL_RPATH}")
  install(TARGETS morvell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  install(FILES ${MORVELL_GENERATED_DIR}/morvell.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
  install(FILES ${MORVELL_PACKAGING_DIR}/morvell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
  install(FILES ${MORVELL_PACKAGING_DIR}/morvell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          COMPONENT programs)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
