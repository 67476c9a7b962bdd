# holvek_add_library(<target> ALIAS <Name> INCLUDE_DIR <dir>)
# Declares one of the kit's shared libraries: hidden symbols, the export macro keyed off
# <target>_EXPORTS, no "lib" prefix on Windows (HVCommon.dll), install rules and an alias
# target Holvek::<Name> that matches the imported target of the installed package.
function(holvek_add_library target)
    cmake_parse_arguments(ARG "" "ALIAS;INCLUDE_DIR" "" ${ARGN})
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
    install(DIRECTORY ${ARG_INCLUDE_DIR}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
endfunction()
