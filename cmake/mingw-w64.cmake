# Cross-compiling for 64-bit Windows with mingw-w64 (posix thread model) from a
# Linux host:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-windows
# Every program is linked statically: nothing but system DLLs beside it. When
# Wine is installed, ctest runs the test programs through it (the top-level
# CMakeLists.txt sets that up).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DATCODEC_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DATCODEC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DATCODEC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DATCODEC_MINGW_TRIPLE}-windres)

# Headers and libraries from the mingw-w64 tree only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${DATCODEC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into each program instead of DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
