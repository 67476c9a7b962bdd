# cmake -DREADELF=... -DROOTS=<folders> [-DEXCLUDE=<regex>] [-DPROBE=<file>] -P CheckRunPaths.cmake
# Checks every ELF file under ROOTS (see RunPaths.cmake). PROBE names a library built with empty
# and relative run path entries on purpose: the check must find them there, or it would find them
# nowhere.
include(${CMAKE_CURRENT_LIST_DIR}/RunPaths.cmake)
if(PROBE)
    holvek_run_path_entries(${READELF} ${PROBE} elf entries)
    holvek_current_directory_entries("${entries}" bad)
    if(NOT elf OR NOT bad)
        message(FATAL_ERROR "the check finds no current-directory entry in ${PROBE} (${entries})")
    endif()
endif()
holvek_check_run_paths(READELF ${READELF} ROOTS ${ROOTS} EXCLUDE "${EXCLUDE}")
