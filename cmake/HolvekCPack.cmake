# make package: the kit as a user installs it.
#   Linux:   Debian packages: holvek (what runs: the libraries, the plug-ins and outside
#            components, the programs, the example settings, README), holvek-dev (headers, the
#            CMake package, the pkg-config files, the libraries' development links), with Depends
#            worked out by dpkg-shlibdeps from what the binaries link, and python3-holvek (the
#            Python package and its example).
#   Windows: one zip laid out as an installed tree: bin/ (DLLs, plug-ins, programs), lib/ (import
#            libraries, the CMake package, pkg-config), include/, share/holvek/.
# Everything installs into the component "runtime" unless its install rule names "dev".
set(CPACK_PACKAGE_NAME holvek)
set(CPACK_PACKAGE_VENDOR "Holvek SDK developers")
set(CPACK_PACKAGE_CONTACT "Holvek SDK developers <sdk@holvek.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "kit for head- and stylus-tracked desktop stereoscopic displays")
set(CPACK_PACKAGE_DESCRIPTION
    "The Holvek SDK computes per-eye view and off-axis projection matrices that
follow the viewer's tracked head, tracked poses in display space, a stylus that
drives the system mouse, display enumeration with EDID identity, an XML
settings file, a log and a profiler.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME holvek-${PROJECT_VERSION}-win32)
    # One zip holding every component, unpacked into holvek-<version>-win32/.
    set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL runtime dev python)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    # The first Debian revision of the upstream version.
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(HOLVEK_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
    # A shlibs file, so that packages built against the kit depend on it, and the ldconfig trigger.
    set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The libraries of the package itself need no Depends of theirs.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
        ${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux/runtime/usr/${CMAKE_INSTALL_LIBDIR})
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME holvek)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
    # The pictures and the pattern window draw with Mesa where no GPU driver is installed.
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0, libglx-mesa0")
    set(CPACK_DEBIAN_DEV_PACKAGE_NAME holvek-dev)
    set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
    set(CPACK_DEBIAN_DEV_PACKAGE_ARCHITECTURE_ANY ON)
    set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "holvek (= ${HOLVEK_DEBIAN_VERSION})")
    # The Python package holvek (component "python"), over the C interface of holvek.
    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-holvek)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "holvek (= ${HOLVEK_DEBIAN_VERSION}), python3, python3-numpy")
    # What the example viewer draws with.
    set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-opengl, libglut3.12")
    set(CPACK_COMPONENT_PYTHON_DESCRIPTION
        "The Python package holvek: head-tracked stereo matrices, tracked poses
and displays of the Holvek SDK as numpy arrays, through the kit's C
interface (ctypes).")
    set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
    set(CPACK_COMPONENT_DEV_DESCRIPTION
        "Headers, the CMake package (find_package(Holvek)) and the pkg-config files
(holvek-stereo, holvek-tracker, holvek-common, holvek-internal, holvek-stereooutput) for building
applications and tracker plug-ins against the Holvek SDK.")
endif()
include(CPack)
