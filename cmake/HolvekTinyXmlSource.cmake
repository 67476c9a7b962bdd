# TinyXML compiled from Debian's source package (fetched by scripts/install-deps into .deps/tinyxml,
# Debian's patches applied) as a static library: for the Windows build, which has no Debian package
# to link, and for the sanitizer and fuzz builds, so that the sanitizers see into the parser too.
set(HOLVEK_TINYXML_SOURCE_DIR "${PROJECT_SOURCE_DIR}/.deps/tinyxml" CACHE PATH
    "TinyXML sources (Debian's source package, patches applied)")
if(NOT EXISTS "${HOLVEK_TINYXML_SOURCE_DIR}/tinyxml.h")
    message(FATAL_ERROR "No TinyXML sources in ${HOLVEK_TINYXML_SOURCE_DIR}: run scripts/install-deps")
endif()
add_library(holvek_tinyxml STATIC
    ${HOLVEK_TINYXML_SOURCE_DIR}/tinyxml.cpp
    ${HOLVEK_TINYXML_SOURCE_DIR}/tinystr.cpp
    ${HOLVEK_TINYXML_SOURCE_DIR}/tinyxmlerror.cpp
    ${HOLVEK_TINYXML_SOURCE_DIR}/tinyxmlparser.cpp)
# SYSTEM: its headers are not ours to keep warning-free.
target_include_directories(holvek_tinyxml SYSTEM PUBLIC ${HOLVEK_TINYXML_SOURCE_DIR})
# Debian's header forces the STL interface; every user must agree on it, as natively.
target_compile_definitions(holvek_tinyxml PUBLIC TIXML_USE_STL)

