# The installed CMake package: find_package(Holvek) gives Holvek::Internal, Holvek::Common,
# Holvek::Tracker, Holvek::Stereo and Holvek::C, and the stereo output helper Holvek::StereoOutput,
# each with its include path and links.
include(CMakePackageConfigHelpers)
set(HOLVEK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Holvek)
install(EXPORT HolvekTargets NAMESPACE Holvek:: DESTINATION ${HOLVEK_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/HolvekConfig.cmake.in
    ${CMAKE_BINARY_DIR}/HolvekConfig.cmake INSTALL_DESTINATION ${HOLVEK_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/HolvekConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/HolvekConfig.cmake ${CMAKE_BINARY_DIR}/HolvekConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/HolvekTrackerPlugin.cmake
    DESTINATION ${HOLVEK_CMAKE_DIR} COMPONENT dev)

# holvek_add_pkg_config(<name> LIBRARY <target> DESCRIPTION <text> [REQUIRES <module>...])
# Writes and installs <name>.pc, so that `pkg-config --cflags --libs <name>` finds the library in an
# install or an unpacked package (its paths are relative to the .pc file's own folder).
set(HOLVEK_PKG_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
function(holvek_add_pkg_config name)
    cmake_parse_arguments(ARG "" "LIBRARY;DESCRIPTION" "REQUIRES" ${ARGN})
    set(HOLVEK_PC_NAME ${name})
    set(HOLVEK_PC_DESCRIPTION "${ARG_DESCRIPTION}")
    string(REPLACE ";" " " HOLVEK_PC_REQUIRES "${ARG_REQUIRES}")
    set(HOLVEK_PC_LIBRARY ${ARG_LIBRARY})
    file(RELATIVE_PATH HOLVEK_PC_PREFIX /root/${HOLVEK_PKG_CONFIG_DIR} /root)
    string(REGEX REPLACE "/$" "" HOLVEK_PC_PREFIX "${HOLVEK_PC_PREFIX}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/pkgconfig/holvek.pc.in ${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc DESTINATION ${HOLVEK_PKG_CONFIG_DIR} COMPONENT dev)
endfunction()

holvek_add_pkg_config(holvek-internal LIBRARY HVInternal
    DESCRIPTION "Holvek SDK: the settings file, its sections and path resolution")
holvek_add_pkg_config(holvek-common LIBRARY HVCommon REQUIRES holvek-internal
    DESCRIPTION "Holvek SDK: math, log, profiler, displays and plug-in loading")
holvek_add_pkg_config(holvek-tracker LIBRARY HVTracker REQUIRES holvek-common holvek-internal
    DESCRIPTION "Holvek SDK: head and stylus tracking over tracker plug-ins")
holvek_add_pkg_config(holvek-stereo LIBRARY HVStereo REQUIRES holvek-common
    DESCRIPTION "Holvek SDK: per-eye view and off-axis projection matrices, stereo windows")
holvek_add_pkg_config(holvek-stereooutput LIBRARY HVStereoOutput REQUIRES holvek-internal
    DESCRIPTION "Holvek SDK: the two eye pictures composed into a stereo display's format (OpenGL 3.3)")
holvek_add_pkg_config(holvek-c LIBRARY HVC
    DESCRIPTION "Holvek SDK: the C interface <holvek/holvek.h> (tracking, displays, stereo matrices)")

# The documentation folder of each Debian package: README, the copyright file and the change log
# Debian packages carry. Other platforms get the README.
if(WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/holvek)
else()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
    execute_process(COMMAND gzip -9 -n -f -k ${CMAKE_BINARY_DIR}/debian/changelog.Debian)
    set(debian_docs ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${debian_docs} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/holvek
        COMPONENT runtime)
    install(FILES ${debian_docs} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/holvek-dev COMPONENT dev)
endif()

# The commented example settings (the demo's desk with the simulated tracker, and the same desk with
# the head from opentrack): a starting point to copy into the profile, shipped with every install.
set(HOLVEK_EXAMPLE_SETTINGS_DIR ${CMAKE_INSTALL_DATADIR}/holvek)
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo/Settings.xml ${PROJECT_SOURCE_DIR}/examples/demo/Settings-opentrack.xml
    DESTINATION ${HOLVEK_EXAMPLE_SETTINGS_DIR})
install(CODE "message(STATUS \"Example settings files, commented: \${CMAKE_INSTALL_PREFIX}/${HOLVEK_EXAMPLE_SETTINGS_DIR}/ (copy one to <profile>/Holvek/Settings.xml, or name it with HOLVEK_SETTINGS)\")")
