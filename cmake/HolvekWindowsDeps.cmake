# Third-party code for the Windows cross build, compiled here from Debian's sources:
# TinyXML from its source package (fetched by scripts/install-deps into .deps/tinyxml) and
# GoogleTest from /usr/src/googletest (package googletest). Both become static libraries, so
# nothing third-party has to travel beside the DLLs.
include(HolvekTinyXmlSource)

if(HOLVEK_BUILD_TESTS)
    set(HOLVEK_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources (Debian package googletest)")
    set(gtest_dir ${HOLVEK_GOOGLETEST_SOURCE_DIR}/googletest)
    if(NOT EXISTS "${gtest_dir}/src/gtest-all.cc")
        message(FATAL_ERROR "No GoogleTest sources in ${HOLVEK_GOOGLETEST_SOURCE_DIR}: run scripts/install-deps")
    endif()

    add_library(holvek_gtest STATIC ${gtest_dir}/src/gtest-all.cc)
    target_include_directories(holvek_gtest SYSTEM PUBLIC ${gtest_dir}/include)
    target_include_directories(holvek_gtest PRIVATE ${gtest_dir})
    add_library(holvek_gtest_main STATIC ${gtest_dir}/src/gtest_main.cc)
    target_link_libraries(holvek_gtest_main PUBLIC holvek_gtest)

    # The names find_package(GTest) gives natively.
    add_library(GTest::gtest ALIAS holvek_gtest)
    add_library(GTest::gtest_main ALIAS holvek_gtest_main)
endif()
