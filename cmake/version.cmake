# The one version: project(Morvell VERSION ...) in the top CMakeLists.txt.
# Every program takes it from the header this makes (target morvell_version),
# the packages, pkg-config file and CMake package from PROJECT_VERSION.
configure_file(${CMAKE_CURRENT_LIST_DIR}/morvellversion.h.in ${PROJECT_BINARY_DIR}/version/morvellversion.h @ONLY)
add_library(morvell_version INTERFACE)
target_include_directories(morvell_version INTERFACE ${PROJECT_BINARY_DIR}/version)

# libio4710.so.1: the major number changes only when the C interface breaks.
set(IO4710_SOVERSION 1)
