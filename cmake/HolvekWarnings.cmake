# Warning flags shared by every target of the project, carried by an INTERFACE target.
add_library(holvek_warnings INTERFACE)
target_compile_options(holvek_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(HOLVEK_WARNINGS_AS_ERRORS)
    target_compile_options(holvek_warnings INTERFACE -Werror)
endif()
