# The Windows build, included by the top-level CMakeLists.txt when cross-compiling with
# cmake/toolchains/*-w64-mingw32.cmake (scripts/build-windows does all of it): halcyone.exe, a GUI
# program linked statically but for libmpg123-0.dll, which is copied beside it.
#
# The libraries come from cmake/windows/deps.cmake (built once per cache key), or from the prefix
# named by -DHALCYONE_WINDOWS_DEPS=<dir>. -DHALCYONE_WINDOWS_ICON=<file.ico> puts the icon into the
# program's resources (scripts/build-windows draws it with the Linux build's make-icon).

include(${CMAKE_CURRENT_LIST_DIR}/deps.cmake)
set(src ${HALCYONE_REPO_ROOT}/src)

# --- the libraries ------------------------------------------------------------------------------
set(HALCYONE_WINDOWS_DEPS "" CACHE PATH "installed Windows libraries (empty: build or reuse the cached ones)")
if(HALCYONE_WINDOWS_DEPS)
  set(deps ${HALCYONE_WINDOWS_DEPS})
else()
  if(NOT CMAKE_TOOLCHAIN_FILE)
    message(FATAL_ERROR "configure with -DCMAKE_TOOLCHAIN_FILE=${HALCYONE_REPO_ROOT}/cmake/toolchains/x86_64-w64-mingw32.cmake")
  endif()
  set(toolchain ${CMAKE_TOOLCHAIN_FILE})
  if(NOT IS_ABSOLUTE ${toolchain})
    if(EXISTS ${CMAKE_BINARY_DIR}/${toolchain})
      set(toolchain ${CMAKE_BINARY_DIR}/${toolchain})
    else()
      set(toolchain ${CMAKE_SOURCE_DIR}/${toolchain})
    endif()
  endif()
  halcyone_windows_deps(${toolchain} deps)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${deps})

find_package(mpg123 CONFIG REQUIRED PATHS ${deps} NO_DEFAULT_PATH)
find_package(libjpeg-turbo CONFIG REQUIRED PATHS ${deps} NO_DEFAULT_PATH)
set(ZLIB_USE_STATIC_LIBS ON)  # libpng's package finds Debian's zlib for mingw-w64
find_package(PNG CONFIG REQUIRED PATHS ${deps} NO_DEFAULT_PATH)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED PATHS ${deps} NO_DEFAULT_PATH)
find_library(FLTK_LIBRARY fltk REQUIRED PATHS ${deps}/lib NO_DEFAULT_PATH)

# KissFFT's two files, compiled in (its own install does not cross-compile).
add_library(halcyone_kissfft STATIC ${deps}/share/kissfft/kiss_fft.c ${deps}/share/kissfft/kiss_fftr.c)
target_include_directories(halcyone_kissfft SYSTEM PUBLIC ${deps}/include/kissfft)
target_compile_definitions(halcyone_kissfft PUBLIC kiss_fft_scalar=float)

# --- the sources: everything but the other system's folders --------------------------------------
file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp)
list(REMOVE_ITEM sources ${src}/main.cpp ${src}/main_web.cpp)
list(FILTER sources EXCLUDE REGEX "/src/(platform/x11|os/posix|[a-z]+/web)/")

add_library(halcyone_core STATIC ${sources})
target_compile_features(halcyone_core PUBLIC cxx_std_17)
target_compile_options(halcyone_core PRIVATE -Wall -Wextra -Werror)
target_include_directories(halcyone_core PUBLIC ${src})
target_include_directories(halcyone_core SYSTEM PUBLIC ${deps}/include)
# SDL_MAIN_HANDLED: the program starts at its own main(), not through SDL2main's WinMain.
target_compile_definitions(halcyone_core PUBLIC HALCYONE_VERSION="${PROJECT_VERSION}" SDL_MAIN_HANDLED)
target_link_libraries(halcyone_core PUBLIC
  SDL2::SDL2-static ${FLTK_LIBRARY} MPG123::libmpg123 libjpeg-turbo::jpeg-static PNG::png_static
  halcyone_kissfft opengl32 glu32 gdi32 comctl32 comdlg32 ole32 oleaut32 uuid ws2_32 shell32 winmm
  Threads::Threads)

# --- the program -----------------------------------------------------------------------------------
add_custom_target(halcyone_build_info
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${HALCYONE_REPO_ROOT} -DOUTPUT=${CMAKE_BINARY_DIR}/generated/build_info.h
          -P ${HALCYONE_REPO_ROOT}/cmake/write_build_info.cmake
  BYPRODUCTS ${CMAKE_BINARY_DIR}/generated/build_info.h)

option(HALCYONE_WINDOWS_TESTS "the stand-in for ffmpeg and the tests run under wine" ON)
set(HALCYONE_WINDOWS_ICON "" CACHE FILEPATH "the program's icon (.ico); none when empty")
if(HALCYONE_WINDOWS_ICON)
  set(HALCYONE_ICON_LINE "1 ICON \"${HALCYONE_WINDOWS_ICON}\"")
else()
  set(HALCYONE_ICON_LINE "")
endif()
string(REPLACE "." "," HALCYONE_VERSION_COMMAS "${PROJECT_VERSION}.0")
configure_file(${CMAKE_CURRENT_LIST_DIR}/halcyone.rc.in ${CMAKE_BINARY_DIR}/generated/halcyone.rc @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/halcyone.manifest ${CMAKE_BINARY_DIR}/generated/halcyone.manifest COPYONLY)

add_executable(halcyone WIN32 ${src}/main.cpp ${CMAKE_BINARY_DIR}/generated/halcyone.rc)
add_dependencies(halcyone halcyone_build_info)
target_include_directories(halcyone PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(halcyone PRIVATE HALCYONE_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
target_compile_options(halcyone PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Werror>)
target_link_libraries(halcyone PRIVATE halcyone_core)
# The only DLL that is not Windows' own: mpg123 is LGPL-2.1, so it ships as a library a user can
# replace.
add_custom_command(TARGET halcyone POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${deps}/bin/libmpg123-0.dll $<TARGET_FILE_DIR:halcyone>)
# The screen saver is the same program under the name Windows runs savers by: halcyone.scr reads
# the saver's arguments (/s, /p HWND, /c) because of its name.
add_custom_command(TARGET halcyone POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:halcyone> $<TARGET_FILE_DIR:halcyone>/halcyone.scr)
set(HALCYONE_WINDOWS_DEPS_PREFIX_USED ${deps} CACHE INTERNAL "")

if(HALCYONE_WINDOWS_TESTS)
  include(${HALCYONE_REPO_ROOT}/tests/windows/CMakeLists.txt)
endif()
