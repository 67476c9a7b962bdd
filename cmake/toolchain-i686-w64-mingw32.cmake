# Cross build for 32-bit Windows with Debian's mingw-w64 (posix thread model, so std::thread and
# std::mutex work). Test programs run under wine through the emulator script.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(HOLVEK_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${HOLVEK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HOLVEK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HOLVEK_MINGW_TRIPLE}-windres)

# Libraries and headers come from the target's sysroot only; programs from the build machine.
# CMake packages are also looked for where CMAKE_PREFIX_PATH points, so that an application finds
# an installed Windows tree of the kit with find_package(Holvek) and -DCMAKE_PREFIX_PATH=<prefix>.
set(CMAKE_FIND_ROOT_PATH /usr/${HOLVEK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# CTest (and add_custom_command with a built program) starts Windows programs through wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)

# Every program and DLL of the build carries the GCC runtime and winpthread inside, so it needs
# nothing beside it but Windows' own DLLs: applications drop the kit's DLLs next to their
# executable and carry no GCC runtime DLLs along.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
