# holvek_add_library(<target> ALIAS <Name> INCLUDE_DIR <dir> HEADERS <header>...)
# Declares one of the kit's shared libraries: hidden symbols, the export macro keyed off
# <target>_EXPORTS, no "lib" prefix on Windows (HVCommon.dll), install rules and an alias
# target Holvek::<Name> that matches the imported target of the installed package.
# HEADERS lists the public headers, relative to <dir>: only they are installed.
function(holvek_add_library target)
    cmake_parse_arguments(ARG "" "ALIAS;INCLUDE_DIR" "HEADERS" ${ARGN})
    add_library(${target} SHARED)
    add_library(Holvek::${ARG_ALIAS} ALIAS ${target})
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${ARG_ALIAS}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR})
    if(WIN32)
        set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "")
    endif()
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${ARG_INCLUDE_DIR}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${target} PRIVATE holvek_warnings)
    if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        # An exported function is not replaced by another module's definition at load time, so
        # calls inside the library go straight to it and may be inlined (the frustum's recalculation
        # calls its exported class's private members). Windows DLLs work this way already.
        target_compile_options(${target} PRIVATE -fno-semantic-interposition)
        # The linker then binds those calls inside the library too, past the procedure linkage
        # table: a getter called once per pose costs a call, not a call and a jump through memory.
        target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
    endif()
    install(TARGETS ${target} EXPORT HolvekTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT dev
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
    holvek_install_headers(${ARG_INCLUDE_DIR} ${ARG_HEADERS})
endfunction()

# holvek_install_headers(<dir> <header>...) installs the listed headers (relative to <dir>) into the
# include folder, each in its own sub-folder. A header that is in <dir> but not in the list, or
# listed but missing, stops the configuration with its name, so the list stays the public interface.
function(holvek_install_headers dir)
    file(GLOB_RECURSE present RELATIVE ${dir} ${dir}/*.h)
    foreach(header ${present})
        if(NOT header IN_LIST ARGN)
            message(FATAL_ERROR "${dir}/${header} is not in the list of public headers beside it")
        endif()
    endforeach()
    foreach(header ${ARGN})
        if(NOT EXISTS ${dir}/${header})
            message(FATAL_ERROR "the public header ${dir}/${header} is listed but missing")
        endif()
        get_filename_component(folder ${header} DIRECTORY)
        install(FILES ${dir}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder} COMPONENT dev)
    endforeach()
endfunction()

# holvek_inline_exports(<target> <source>) adds the library's file that keeps exported out-of-line
# copies of members made inline, for programs built while they were not. A DLL exports no inline
# member unless told (the kit builds with -fno-keep-inline-dllexport), so on MinGW that one file is
# built to export the inline members it sees.
function(holvek_inline_exports target source)
    target_sources(${target} PRIVATE ${source})
    if(MINGW)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS -fkeep-inline-dllexport)
    endif()
endfunction()
