# Cross-compiling for Windows with Debian's mingw-w64 compilers. Included by the per-architecture
# files beside it, which set HALCYONE_MINGW_TRIPLE and HALCYONE_MINGW_PROCESSOR first.
#
# The "-posix" compilers: the default "win32" thread model has no std::thread or std::mutex.
# Programs and DLLs link libgcc, libstdc++ and winpthread statically, so that what ships is the
# program plus the DLLs a licence asks for (mpg123), and Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${HALCYONE_MINGW_PROCESSOR})

set(CMAKE_C_COMPILER ${HALCYONE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HALCYONE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HALCYONE_MINGW_TRIPLE}-windres)

# Headers and libraries only from the mingw-w64 tree (and the libraries built for it, when the
# including project names their prefix in HALCYONE_WINDOWS_DEPS_PREFIX); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${HALCYONE_MINGW_TRIPLE} ${HALCYONE_WINDOWS_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
