# HOLVEK_SANITIZE=address,undefined or HOLVEK_SANITIZE=thread instruments the whole build.
# Every report is fatal, so a sanitizer finding fails the test run.
set(HOLVEK_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined or thread)")
if(HOLVEK_SANITIZE)
    add_compile_options(-fsanitize=${HOLVEK_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${HOLVEK_SANITIZE})
endif()

# holvek_calls_plugin_objects(<source>...) names the sources that call objects through the plug-in
# binary interfaces. Such an object may come from C or from another compiler, without the C++ type
# information that UBSan's vptr check reads before a virtual call, so that one check is off in these
# sources (and only there). Call it in the folder whose target compiles them.
function(holvek_calls_plugin_objects)
    if(HOLVEK_SANITIZE MATCHES "undefined")
        set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=vptr)
    endif()
endfunction()
