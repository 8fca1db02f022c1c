# The Windows build, included by the top-level CMakeLists.txt when cross-compiling with
# cmake/toolchains/*-w64-mingw32.cmake (scripts/build-windows does all of it).
#
# halcyone_portable: every layer of src/ that is the same on both systems, compiled for Windows
# with warnings as errors. Left out: main.cpp, the POSIX, X11 and Win32 folders, and every file
# that includes SDL or FLTK headers, directly or through a header of ours.
#
# The libraries come from cmake/windows/deps.cmake (built once per cache key), or from the prefix
# named by -DHALCYONE_WINDOWS_DEPS=<dir>.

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

# KissFFT's two files, compiled in (its own install does not cross-compile).
add_library(halcyone_kissfft STATIC ${deps}/share/kissfft/kiss_fft.c ${deps}/share/kissfft/kiss_fftr.c)
target_include_directories(halcyone_kissfft SYSTEM PUBLIC ${deps}/include/kissfft)
target_compile_definitions(halcyone_kissfft PUBLIC kiss_fft_scalar=float)

# --- the sources ---------------------------------------------------------------------------------
file(GLOB_RECURSE all_files CONFIGURE_DEPENDS ${src}/*.cpp ${src}/*.h)
# What is left out depends on the files' includes: a changed file configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${all_files})
set(system_folders os/posix platform/x11 platform/win32 os/windows)

# A file is left out when it includes <SDL...> or <FL/...>, or one of our files that is left out.
set(tainted)
foreach(file IN LISTS all_files)
  file(RELATIVE_PATH rel ${src} ${file})
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(includes_${rel})
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*<(SDL|FL/)")
      list(APPEND tainted ${rel})
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      foreach(candidate ${dir}/${CMAKE_MATCH_1} ${src}/${CMAKE_MATCH_1})
        if(EXISTS ${candidate})
          file(RELATIVE_PATH target ${src} ${candidate})
          list(APPEND includes_${rel} ${target})
          break()
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()
set(changed TRUE)
while(changed)
  set(changed FALSE)
  foreach(file IN LISTS all_files)
    file(RELATIVE_PATH rel ${src} ${file})
    if(rel IN_LIST tainted)
      continue()
    endif()
    foreach(target IN LISTS includes_${rel})
      if(target IN_LIST tainted)
        list(APPEND tainted ${rel})
        set(changed TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

set(sources)
set(left_out)
foreach(file IN LISTS all_files)
  file(RELATIVE_PATH rel ${src} ${file})
  if(NOT rel MATCHES "\\.cpp$" OR rel STREQUAL "main.cpp")
    continue()
  endif()
  set(system_file FALSE)
  foreach(folder IN LISTS system_folders)
    string(FIND "${rel}" "${folder}/" at)
    if(at EQUAL 0)
      set(system_file TRUE)
    endif()
  endforeach()
  if(system_file)
    continue()
  elseif(rel IN_LIST tainted)
    list(APPEND left_out ${rel})
  else()
    list(APPEND sources ${file})
  endif()
endforeach()
list(LENGTH sources count)
list(JOIN left_out " " left_out_text)
message(STATUS "halcyone_portable: ${count} files; left out for SDL or FLTK: ${left_out_text}")

# --- the library ---------------------------------------------------------------------------------
add_library(halcyone_portable OBJECT ${sources})
target_compile_features(halcyone_portable PUBLIC cxx_std_17)
target_compile_options(halcyone_portable PRIVATE -Wall -Wextra -Werror)
target_include_directories(halcyone_portable PUBLIC ${src})
target_include_directories(halcyone_portable SYSTEM PUBLIC ${deps}/include)
target_compile_definitions(halcyone_portable PUBLIC HALCYONE_VERSION="${PROJECT_VERSION}")
target_link_libraries(halcyone_portable PUBLIC
  MPG123::libmpg123 libjpeg-turbo::jpeg-static PNG::png_static halcyone_kissfft
  opengl32 glu32 Threads::Threads)
