# The libraries for a Windows build, built once by the superbuild beside this file into a cache
# folder named after what they are built from:
#   <cache>/<arch>-<key>/prefix   the installed libraries; prefix/.complete once the build succeeded
#   <cache>/<arch>-<key>/build    the superbuild's tree, removed once it succeeded
# <key> hashes third_party/SHA256SUMS, the compilers' --version, the toolchain files and the
# superbuild's files, so changing any of them builds into a new folder. <cache> is
# $HALCYONE_WINDOWS_DEPS_CACHE, or build/windows-deps in the repository.
#
# As a script: cmake -DTOOLCHAIN=cmake/toolchains/x86_64-w64-mingw32.cmake -P cmake/windows/deps.cmake
# prints whether the libraries were cached or built. From a project: include() it and call
# halcyone_windows_deps(<toolchain file> <variable for the prefix>).

get_filename_component(HALCYONE_REPO_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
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
  file(SHA256 ${HALCYONE_REPO_ROOT}/third_party/SHA256SUMS sums)
  string(APPEND inputs "SHA256SUMS ${sums}\n")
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
  foreach(f IN LISTS toolchain_files superbuild_files)
    file(SHA256 ${f} h)
    file(RELATIVE_PATH rel ${HALCYONE_REPO_ROOT} ${f})
    string(APPEND inputs "${rel} ${h}\n")
  endforeach()
  string(APPEND inputs "toolchain ${HALCYONE_MINGW_TRIPLE}\n")
  string(SHA256 key "${inputs}")
  string(SUBSTRING ${key} 0 16 key)

  if(DEFINED ENV{HALCYONE_WINDOWS_DEPS_CACHE} AND NOT "$ENV{HALCYONE_WINDOWS_DEPS_CACHE}" STREQUAL "")
    set(cache $ENV{HALCYONE_WINDOWS_DEPS_CACHE})
  else()
    set(cache ${HALCYONE_REPO_ROOT}/build/windows-deps)
  endif()
  get_filename_component(cache ${cache} ABSOLUTE BASE_DIR ${HALCYONE_REPO_ROOT})
  set(dir ${cache}/${arch}-${key})
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/inputs.txt "${inputs}")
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
  set(prefix ${dir}/prefix)
  file(LOCK ${dir}/lock GUARD FUNCTION TIMEOUT 3600)
  if(EXISTS ${prefix}/.complete)
    message(STATUS "Windows ${arch} libraries: cached in ${dir}")
    set(${out_prefix} ${prefix} PARENT_SCOPE)
    return()
  endif()

  message(STATUS "Windows ${arch} libraries: cold build into ${dir}")
  string(TIMESTAMP start "%s")
  # After a failed or interrupted run, the superbuild goes on from the steps it had finished.
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  endif()
  foreach(step configure build)
    if(step STREQUAL "configure")
      set(command ${CMAKE_COMMAND} -S ${HALCYONE_SUPERBUILD_DIR} -B ${dir}/build -G "Unix Makefiles"
        -DHALCYONE_TARGET_TOOLCHAIN=${toolchain} -DHALCYONE_DEPS_PREFIX=${prefix})
    else()
      set(command ${CMAKE_COMMAND} --build ${dir}/build --parallel ${jobs})
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "Windows ${arch} libraries: the superbuild's ${step} failed (its tree: ${dir}/build)")
    endif()
  endforeach()
  halcyone_check_dll_imports(${objdump} ${prefix}/bin/libmpg123-0.dll)

  # The unpacked sources and objects are not needed again.
  file(REMOVE_RECURSE ${dir}/build)
  file(COPY_FILE ${dir}/inputs.txt ${prefix}/.complete)
  string(TIMESTAMP end "%s")
  math(EXPR seconds "${end} - ${start}")
  message(STATUS "Windows ${arch} libraries: built in ${seconds} s")
  set(${out_prefix} ${prefix} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT TOOLCHAIN)
    message(FATAL_ERROR "usage: cmake -DTOOLCHAIN=<toolchain file> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  halcyone_windows_deps(${TOOLCHAIN} prefix)
endif()
