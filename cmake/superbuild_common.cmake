# What the superbuilds of the platforms' libraries share (cmake/windows/superbuild and
# cmake/web/superbuild, each of which includes this after include(ExternalProject)): their
# parameters, the check of every tarball against its pinned SHA-256, the licence step, and the
# options every library's build starts from. Each builds its libraries from the pinned tarballs in
# third_party/ and installs them into one prefix.
#
#   -DHALCYONE_TARGET_TOOLCHAIN=<toolchain file>   what the libraries are compiled with (required)
#   -DHALCYONE_DEPS_PREFIX=<dir>                   where they are installed (required)
#   -DHALCYONE_THIRD_PARTY_DIR=<dir>               the tarballs (default: the repository's third_party)
#   -DHALCYONE_THIRD_PARTY_SUMS=<file>             their sums (default: SHA256SUMS beside them)
#
# Each tarball's SHA-256 is checked against the sums file here, before anything is unpacked, and
# again by ExternalProject (URL_HASH) when it unpacks it. Nothing is downloaded.
#
# Sets prefix (where the libraries go), cross_args (the arguments of a library's own CMake build)
# and common_options (ExternalProject_Add's options for every library).

foreach(var HALCYONE_TARGET_TOOLCHAIN HALCYONE_DEPS_PREFIX)
  if(NOT ${var})
    message(FATAL_ERROR "set ${var}")
  endif()
endforeach()
get_filename_component(repo_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(HALCYONE_THIRD_PARTY_DIR ${repo_root}/third_party CACHE PATH "the pinned tarballs")
set(HALCYONE_THIRD_PARTY_SUMS ${HALCYONE_THIRD_PARTY_DIR}/SHA256SUMS CACHE FILEPATH "their SHA-256 sums")
set(prefix ${HALCYONE_DEPS_PREFIX})

# --- the sums ------------------------------------------------------------------------------------
if(NOT EXISTS ${HALCYONE_THIRD_PARTY_SUMS})
  message(FATAL_ERROR "no sums file at ${HALCYONE_THIRD_PARTY_SUMS}")
endif()
file(STRINGS ${HALCYONE_THIRD_PARTY_SUMS} sum_lines)
foreach(line IN LISTS sum_lines)
  if(line MATCHES "^([0-9a-f]+)  (.+)$")
    set(pinned_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
  endif()
endforeach()

# halcyone_tarball(<file> <url var> <sum var>): the tarball's path and pinned sum, after checking
# that its bytes are the pinned ones.
function(halcyone_tarball file url_var sum_var)
  set(path ${HALCYONE_THIRD_PARTY_DIR}/${file})
  set(pinned "${pinned_${file}}")
  string(LENGTH "${pinned}" length)
  if(NOT pinned MATCHES "^[0-9a-f]+$" OR NOT length EQUAL 64)
    message(FATAL_ERROR "no SHA-256 pinned for a tarball, refusing to unpack it:\n"
                        "  ${path}\n"
                        "  not in ${HALCYONE_THIRD_PARTY_SUMS}")
  endif()
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "a pinned tarball is missing:\n  ${path}")
  endif()
  file(SHA256 ${path} actual)
  if(NOT actual STREQUAL pinned)
    message(FATAL_ERROR "SHA-256 mismatch, refusing to unpack a tarball:\n"
                        "  ${path}\n"
                        "  pinned in ${HALCYONE_THIRD_PARTY_SUMS}: ${pinned}\n"
                        "  the tarball's: ${actual}")
  endif()
  set(${url_var} ${path} PARENT_SCOPE)
  set(${sum_var} ${pinned} PARENT_SCOPE)
endfunction()

# halcyone_licences(<project> <files...>): copies the licence files to share/licenses/<project>
# once the project is installed, for the package or the page to carry.
function(halcyone_licences project)
  list(TRANSFORM ARGN PREPEND <SOURCE_DIR>/)
  ExternalProject_Add_Step(${project} licences
    COMMAND ${CMAKE_COMMAND} -E make_directory ${prefix}/share/licenses/${project}
    COMMAND ${CMAKE_COMMAND} -E copy ${ARGN} ${prefix}/share/licenses/${project}
    DEPENDEES install)
endfunction()

# Static libraries, released, installed into the prefix and found there.
set(cross_args
  -DCMAKE_TOOLCHAIN_FILE=${HALCYONE_TARGET_TOOLCHAIN}
  -DCMAKE_INSTALL_PREFIX=${prefix}
  -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_BINDIR=bin
  -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_INSTALL_INCLUDEDIR=include
  -DBUILD_SHARED_LIBS=OFF
  -DBUILD_TESTING=OFF)
set(common_options
  PREFIX ${CMAKE_BINARY_DIR}/ep
  DOWNLOAD_EXTRACT_TIMESTAMP TRUE
  LOG_CONFIGURE TRUE LOG_BUILD TRUE LOG_INSTALL TRUE LOG_OUTPUT_ON_FAILURE TRUE)

# --- the libraries every platform builds the same way, each a function the superbuild calls ----

# libjpeg-turbo: static. No SIMD: that would need nasm on Windows and has no code for wasm, and the
# C code decodes the few images at start-up fast enough.
function(halcyone_add_libjpeg_turbo)
  halcyone_tarball(libjpeg-turbo-3.1.4.1.tar.xz url sum)
  ExternalProject_Add(libjpeg-turbo ${common_options}
    URL ${url} URL_HASH SHA256=${sum}
    CMAKE_ARGS ${cross_args}
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_TOOLS=OFF -DWITH_TESTS=OFF
      -DWITH_SIMD=OFF)
  halcyone_licences(libjpeg-turbo LICENSE.md README.ijg)
endfunction()

# KissFFT: its install writes to the host's root when cross-compiling, so its sources are installed
# instead and compiled into the program (share/kissfft; public headers in include/kissfft).
function(halcyone_add_kissfft)
  halcyone_tarball(kissfft-131.1.0.tar.xz url sum)
  ExternalProject_Add(kissfft ${common_options}
    URL ${url} URL_HASH SHA256=${sum}
    CONFIGURE_COMMAND ""
    BUILD_COMMAND ""
    INSTALL_COMMAND
      ${CMAKE_COMMAND} -E make_directory ${prefix}/include/kissfft ${prefix}/share/kissfft
      COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/kiss_fft.h <SOURCE_DIR>/kiss_fftr.h ${prefix}/include/kissfft
      COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/kiss_fft.c <SOURCE_DIR>/kiss_fftr.c
              <SOURCE_DIR>/_kiss_fft_guts.h <SOURCE_DIR>/kiss_fft_log.h ${prefix}/share/kissfft)
  halcyone_licences(kissfft COPYING LICENSES/BSD-3-Clause)
endfunction()

# CLI11: header-only.
function(halcyone_add_cli11)
  halcyone_tarball(CLI11-2.1.2.tar.xz url sum)
  ExternalProject_Add(cli11 ${common_options}
    URL ${url} URL_HASH SHA256=${sum}
    CONFIGURE_COMMAND ""
    BUILD_COMMAND ""
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_directory <SOURCE_DIR>/include/CLI ${prefix}/include/CLI)
  halcyone_licences(cli11 LICENSE)
endfunction()
