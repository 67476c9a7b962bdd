# Third-party components, all from Debian: TinyXML (linked privately by HVInternal),
# and for tests and benchmarks GoogleTest, Google Benchmark and glm.
# Native builds use the installed packages. The Windows build compiles TinyXML and GoogleTest from
# Debian's sources (HolvekWindowsDeps.cmake); the sanitizer and fuzz builds compile TinyXML from the
# same source (HolvekTinyXmlSource.cmake), so that the sanitizers see into the parser.
if(CMAKE_CROSSCOMPILING AND WIN32)
    include(HolvekWindowsDeps)
elseif(HOLVEK_SANITIZE OR HOLVEK_BUILD_FUZZERS)
    include(HolvekTinyXmlSource)
else()
    find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
    find_library(TINYXML_LIBRARY tinyxml REQUIRED)
    add_library(holvek_tinyxml UNKNOWN IMPORTED)
    set_target_properties(holvek_tinyxml PROPERTIES
        IMPORTED_LOCATION ${TINYXML_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${TINYXML_INCLUDE_DIR}
        # Debian's header forces the STL interface; every user must agree on it.
        INTERFACE_COMPILE_DEFINITIONS TIXML_USE_STL)
endif()
