# The Debian packages as a user meets them: cpack builds holvek and holvek-dev from the build tree,
# their control fields name the system libraries the binaries link, lintian (where installed) finds
# no error, and the getting-started program, built against the packages unpacked into a folder
# (dpkg-deb -x: nothing is installed into the system), once with find_package(Holvek) and once with
# pkg-config, runs and follows the simulated tracker.
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../install/BuildSteps.cmake)
holvek_cpack(${CPACK} DEB ${BUILD_DIR} ${WORK_DIR}/out)
file(GLOB runtime ${WORK_DIR}/out/holvek_*.deb)
file(GLOB dev ${WORK_DIR}/out/holvek-dev_*.deb)
if(NOT runtime OR NOT dev)
    file(GLOB made ${WORK_DIR}/out/*.deb)
    message(FATAL_ERROR "cpack made ${made}, not holvek_*.deb and holvek-dev_*.deb")
endif()

# What the kit links at run time must be named by Depends; the libraries of the package itself not.
execute_process(COMMAND dpkg-deb -f ${runtime} Depends OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(needed libtinyxml libx11 libxrandr libxtst libc6 libstdc)
    if(NOT depends MATCHES "${needed}")
        message(FATAL_ERROR "holvek's Depends (${depends}) names no ${needed}")
    endif()
endforeach()
execute_process(COMMAND dpkg-deb -f ${dev} Depends OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT depends MATCHES "^holvek \\(= ${VERSION}-[0-9]+\\)")
    message(FATAL_ERROR "holvek-dev's Depends (${depends}) does not name holvek (= ${VERSION})")
endif()

if(LINTIAN)
    execute_process(COMMAND ${LINTIAN} --no-tag-display-limit ${runtime} ${dev}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message(STATUS "lintian:\n${output}${errors}")
    if(output MATCHES "(^|\n)E: ")
        message(FATAL_ERROR "lintian found errors in the packages")
    endif()
endif()

set(root ${WORK_DIR}/root)
foreach(package ${runtime} ${dev})
    execute_process(COMMAND dpkg-deb -x ${package} ${root} RESULT_VARIABLE result)
    if(result)
        message(FATAL_ERROR "dpkg-deb -x ${package} failed: ${result}")
    endif()
endforeach()
set(prefix ${root}/usr)
foreach(file ${LIBDIR}/libHVCommon.so.${VERSION_MAJOR} ${LIBDIR}/libHVCommon.so ${LIBDIR}/pkgconfig/holvek-stereo.pc
        ${LIBDIR}/cmake/Holvek/HolvekConfigVersion.cmake include/holvek/stereo.h share/doc/holvek/copyright)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "the packages hold no usr/${file}")
    endif()
endforeach()

# Nothing the packages ship searches the current directory for libraries.
include(${CMAKE_CURRENT_LIST_DIR}/../runpath/RunPaths.cmake)
holvek_check_run_paths(READELF ${READELF} ROOTS ${root})

include(${CMAKE_CURRENT_LIST_DIR}/../install/GettingStartedRun.cmake)

# With CMake, asking for this version.
file(READ ${EXAMPLE_DIR}/CMakeLists.txt lists)
string(REPLACE "find_package(Holvek REQUIRED)" "find_package(Holvek ${VERSION_MAJOR}.${VERSION_MINOR} REQUIRED)" lists "${lists}")
file(WRITE ${WORK_DIR}/cmake-src/CMakeLists.txt "${lists}")
file(COPY ${EXAMPLE_DIR}/main.cpp DESTINATION ${WORK_DIR}/cmake-src)
holvek_build_against("the getting-started program against the packages" ${WORK_DIR}/cmake-src ${WORK_DIR}/cmake-build
    ${prefix})
holvek_run_getting_started(${WORK_DIR}/cmake-build/getting-started ${WORK_DIR}/cmake-run)

# With pkg-config alone: its flags are all the compiler is given, and the run finds the libraries
# through the RUNPATH those flags' folder gives.
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig
        pkg-config --cflags --libs holvek-stereo holvek-tracker
    RESULT_VARIABLE result OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result)
    message(FATAL_ERROR "pkg-config knows no holvek-stereo holvek-tracker in the packages")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
set(libdir ${prefix}/${LIBDIR})
execute_process(COMMAND ${CXX} -std=c++17 ${EXAMPLE_DIR}/main.cpp ${flags} -lGL -Wl,-rpath,${libdir}
        -o ${WORK_DIR}/pkg-config-getting-started
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(result)
    message(FATAL_ERROR "building the getting-started program with pkg-config's flags (${flags}) failed:\n${output}${errors}")
endif()
holvek_run_getting_started(${WORK_DIR}/pkg-config-getting-started ${WORK_DIR}/pkg-config-run)
