# HOLVEK_SANITIZE=address,undefined or HOLVEK_SANITIZE=thread instruments the whole build.
# Every report is fatal, so a sanitizer finding fails the test run.
set(HOLVEK_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined or thread)")
if(HOLVEK_SANITIZE)
    add_compile_options(-fsanitize=${HOLVEK_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${HOLVEK_SANITIZE})
endif()
