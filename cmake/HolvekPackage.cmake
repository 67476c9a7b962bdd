# The installed CMake package: find_package(Holvek) gives Holvek::Internal, Holvek::Common,
# Holvek::Tracker, Holvek::Stereo and Holvek::C, each with its include path and links.
include(CMakePackageConfigHelpers)
set(HOLVEK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Holvek)
install(EXPORT HolvekTargets NAMESPACE Holvek:: DESTINATION ${HOLVEK_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/HolvekConfig.cmake.in
    ${CMAKE_BINARY_DIR}/HolvekConfig.cmake INSTALL_DESTINATION ${HOLVEK_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/HolvekConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/HolvekConfig.cmake ${CMAKE_BINARY_DIR}/HolvekConfigVersion.cmake
    DESTINATION ${HOLVEK_CMAKE_DIR})
