# The libraries for the browser build, built once by the superbuild beside this file into a cache
# folder named after what they are built from:
#   <cache>/wasm-<key>/prefix   the installed libraries; prefix/.complete once the build succeeded
#   <cache>/wasm-<key>/build    the superbuild's tree, removed once it succeeded
# <key> hashes third_party/SHA256SUMS, emcc's --version, the toolchain file and the superbuild's
# files, so changing any of them builds into a new folder. <cache> is $HALCYONE_WEB_DEPS_CACHE, or
# build/web-deps in the repository.
#
# As a script: cmake -P cmake/web/deps.cmake prints whether the libraries were cached or built.
# From a project: include() it and call halcyone_web_deps(<variable for the prefix>).

get_filename_component(HALCYONE_REPO_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(HALCYONE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(HALCYONE_WEB_TOOLCHAIN ${CMAKE_CURRENT_LIST_DIR}/toolchain.cmake)

function(halcyone_web_deps_folder out_dir)
  set(inputs)
  file(SHA256 ${HALCYONE_REPO_ROOT}/third_party/SHA256SUMS sums)
  string(APPEND inputs "SHA256SUMS ${sums}\n")
  find_program(emcc emcc)
  if(NOT emcc)
    message(FATAL_ERROR "no emcc (apt install emscripten; scripts/build-web installs it)")
  endif()
  execute_process(COMMAND ${emcc} --version OUTPUT_VARIABLE version RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot run ${emcc} (it needs NODE_PATH=/usr/share/nodejs)")
  endif()
  string(APPEND inputs "emcc: ${version}")
  file(GLOB_RECURSE superbuild_files ${HALCYONE_WEB_DIR}/superbuild/*)
  list(SORT superbuild_files)
  foreach(f IN LISTS superbuild_files HALCYONE_WEB_TOOLCHAIN)
    file(SHA256 ${f} h)
    file(RELATIVE_PATH rel ${HALCYONE_REPO_ROOT} ${f})
    string(APPEND inputs "${rel} ${h}\n")
  endforeach()
  string(SHA256 key "${inputs}")
  string(SUBSTRING ${key} 0 16 key)

  if(DEFINED ENV{HALCYONE_WEB_DEPS_CACHE} AND NOT "$ENV{HALCYONE_WEB_DEPS_CACHE}" STREQUAL "")
    set(cache $ENV{HALCYONE_WEB_DEPS_CACHE})
  else()
    set(cache ${HALCYONE_REPO_ROOT}/build/web-deps)
  endif()
  get_filename_component(cache ${cache} ABSOLUTE BASE_DIR ${HALCYONE_REPO_ROOT})
  set(dir ${cache}/wasm-${key})
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/inputs.txt "${inputs}")
  set(${out_dir} ${dir} PARENT_SCOPE)
endfunction()

# Sets <out_prefix> to the installed libraries, building them first unless the cache has them.
# Another build of the same folder waits for this one (a lock in the folder).
function(halcyone_web_deps out_prefix)
  halcyone_web_deps_folder(dir)
  set(prefix ${dir}/prefix)
  file(LOCK ${dir}/lock GUARD FUNCTION TIMEOUT 3600)
  if(EXISTS ${prefix}/.complete)
    message(STATUS "web libraries: cached in ${dir}")
    set(${out_prefix} ${prefix} PARENT_SCOPE)
    return()
  endif()

  message(STATUS "web libraries: cold build into ${dir}")
  string(TIMESTAMP start "%s")
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  endif()
  foreach(step configure build)
    if(step STREQUAL "configure")
      set(command ${CMAKE_COMMAND} -S ${HALCYONE_WEB_DIR}/superbuild -B ${dir}/build -G "Unix Makefiles"
        -DHALCYONE_TARGET_TOOLCHAIN=${HALCYONE_WEB_TOOLCHAIN} -DHALCYONE_DEPS_PREFIX=${prefix})
    else()
      set(command ${CMAKE_COMMAND} --build ${dir}/build --parallel ${jobs})
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "web libraries: the superbuild's ${step} failed (its tree: ${dir}/build)")
    endif()
  endforeach()

  file(REMOVE_RECURSE ${dir}/build)
  file(COPY_FILE ${dir}/inputs.txt ${prefix}/.complete)
  string(TIMESTAMP end "%s")
  math(EXPR seconds "${end} - ${start}")
  message(STATUS "web libraries: built in ${seconds} s")
  set(${out_prefix} ${prefix} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  halcyone_web_deps(prefix)
endif()
