# The libraries for a Windows build, built once by the superbuild beside this file into a cache
# folder named after what they are built from (see cmake/deps_cache.cmake): <cache>/<arch>-<key>,
# where <key> also hashes the compilers' --version, the toolchain files and the superbuild's files.
# <cache> is $HALCYONE_WINDOWS_DEPS_CACHE, or build/windows-deps in the repository.
#
# As a script: cmake -DTOOLCHAIN=cmake/toolchains/x86_64-w64-mingw32.cmake -P cmake/windows/deps.cmake
# prints whether the libraries were cached or built. From a project: include() it and call
# halcyone_windows_deps(<toolchain file> <variable for the prefix>).

include(${CMAKE_CURRENT_LIST_DIR}/../deps_cache.cmake)
set(HALCYONE_SUPERBUILD_DIR ${CMAKE_CURRENT_LIST_DIR}/superbuild)

# The folder for <toolchain>'s libraries, in <out_dir>; its architecture in <out_arch>, its
# compiler's objdump in <out_objdump>.
function(halcyone_windows_deps_folder toolchain out_dir out_arch out_objdump)
  # The toolchain file's settings, in this function's scope only.
  include(${toolchain})
  if(NOT HALCYONE_MINGW_TRIPLE)
    message(FATAL_ERROR "${toolchain} is not one of cmake/toolchains/*-w64-mingw32.cmake")
  endif()
  string(REGEX MATCH "^[^-]+" arch ${HALCYONE_MINGW_TRIPLE})

  set(inputs)
  foreach(compiler ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})
    execute_process(COMMAND ${compiler} --version
      OUTPUT_VARIABLE version RESULT_VARIABLE rc ERROR_QUIET)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot run ${compiler} (scripts/build-windows installs it)")
    endif()
    string(APPEND inputs "${compiler}: ${version}")
  endforeach()
  file(GLOB toolchain_files ${HALCYONE_REPO_ROOT}/cmake/toolchains/*.cmake)
  file(GLOB_RECURSE superbuild_files ${HALCYONE_SUPERBUILD_DIR}/*)
  list(SORT toolchain_files)
  list(SORT superbuild_files)
  halcyone_deps_hash_files(inputs ${toolchain_files} ${superbuild_files})
  string(APPEND inputs "toolchain ${HALCYONE_MINGW_TRIPLE}\n")
  halcyone_deps_folder(HALCYONE_WINDOWS_DEPS_CACHE ${HALCYONE_REPO_ROOT}/build/windows-deps ${arch} "${inputs}" dir)
  set(${out_dir} ${dir} PARENT_SCOPE)
  set(${out_arch} ${arch} PARENT_SCOPE)
  set(${out_objdump} ${HALCYONE_MINGW_TRIPLE}-objdump PARENT_SCOPE)
endfunction()

# Fails unless <dll> imports only Windows' own DLLs: a DLL we ship must not need libgcc's,
# libstdc++'s or winpthread's.
function(halcyone_check_dll_imports objdump dll)
  execute_process(COMMAND ${objdump} -p ${dll} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${objdump} -p ${dll} failed")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" name "${line}")
    string(TOLOWER ${name} name)
    if(name MATCHES "^(libgcc|libstdc|libwinpthread)")
      message(FATAL_ERROR "${dll} needs ${name}: it should have been linked statically")
    endif()
  endforeach()
endfunction()

# Sets <out_prefix> to the installed libraries for <toolchain>, building them first unless the
# cache has them. Another build of the same folder waits for this one (a lock in the folder).
function(halcyone_windows_deps toolchain out_prefix)
  get_filename_component(toolchain ${toolchain} ABSOLUTE)
  halcyone_windows_deps_folder(${toolchain} dir arch objdump)
  halcyone_deps_build("Windows ${arch} libraries" ${HALCYONE_SUPERBUILD_DIR} ${toolchain} ${dir} prefix
    CHECK halcyone_check_dll_imports ${objdump} ${dir}/prefix/bin/libmpg123-0.dll)
  set(${out_prefix} ${prefix} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT TOOLCHAIN)
    message(FATAL_ERROR "usage: cmake -DTOOLCHAIN=<toolchain file> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  halcyone_windows_deps(${TOOLCHAIN} prefix)
endif()
