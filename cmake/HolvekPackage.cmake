# The installed CMake package: find_package(Holvek) gives Holvek::Internal, Holvek::Common,
# Holvek::Tracker and Holvek::Stereo, each with its include path and links.
include(CMakePackageConfigHelpers)
set(HOLVEK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Holvek)
install(EXPORT HolvekTargets NAMESPACE Holvek:: DESTINATION ${HOLVEK_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/HolvekConfig.cmake.in
    ${CMAKE_BINARY_DIR}/HolvekConfig.cmake INSTALL_DESTINATION ${HOLVEK_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/HolvekConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/HolvekConfig.cmake ${CMAKE_BINARY_DIR}/HolvekConfigVersion.cmake
    DESTINATION ${HOLVEK_CMAKE_DIR})

# The commented example settings (the demo's desk with the simulated tracker, and the same desk with
# the head from opentrack): a starting point to copy into the profile, shipped with every install.
set(HOLVEK_EXAMPLE_SETTINGS_DIR ${CMAKE_INSTALL_DATADIR}/holvek)
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo/Settings.xml ${PROJECT_SOURCE_DIR}/examples/demo/Settings-opentrack.xml
    DESTINATION ${HOLVEK_EXAMPLE_SETTINGS_DIR})
install(CODE "message(STATUS \"Example settings files, commented: \${CMAKE_INSTALL_PREFIX}/${HOLVEK_EXAMPLE_SETTINGS_DIR}/ (copy one to <profile>/Holvek/Settings.xml, or name it with HOLVEK_SETTINGS)\")")
