# holvek_add_tracker_plugin(<name> <source>...)
# Declares a tracker plug-in: a module library named <name>.dll on Windows and <name>.so on Linux
# (no "lib" prefix: the settings name the file), exporting createInstance and destroyInstance and
# nothing else, compiled as C++17 against the kit's public headers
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
    if(NOT WIN32 AND NOT APPLE)
        # Hidden visibility does not reach the standard library's templates that the plug-in
        # instantiates (some as unique symbols, which would keep the library loaded after dlclose):
        # the linker keeps the two exports global and makes everything else local.
        set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
        file(WRITE ${script} "{\n  global: createInstance; destroyInstance;\n  local: *;\n};\n")
        target_link_options(${name} PRIVATE "LINKER:--version-script=${script}")
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
    endif()
    target_compile_features(${name} PRIVATE cxx_std_17)
    target_link_libraries(${name} PRIVATE Holvek::TrackerHeaders)
endfunction()
