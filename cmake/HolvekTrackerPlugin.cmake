# holvek_add_tracker_plugin(<name> <source>...)
# Declares a tracker plug-in: a module library named <name>.dll on Windows and <name>.so on Linux
# (no "lib" prefix: the settings name the file), symbols hidden except the two exports that
# HV_TRACKER_PLUGIN_EXPORT marks, compiled as C++17 against the kit's public headers
# (Holvek::TrackerHeaders) and linking nothing of the kit. Installed with the kit's CMake package,
# so that find_package(Holvek) provides it; the kit's own plug-ins use it too.
function(holvek_add_tracker_plugin name)
    if(NOT ARGN)
        message(FATAL_ERROR "holvek_add_tracker_plugin(${name}): no source files given")
    endif()
    add_library(${name} MODULE ${ARGN})
    if(WIN32)
        set(suffix .dll)
    else()
        set(suffix .so)
    endif()
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        SUFFIX ${suffix}
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_compile_features(${name} PRIVATE cxx_std_17)
    target_link_libraries(${name} PRIVATE Holvek::TrackerHeaders)
endfunction()
