# The libraries for the browser build, built once by the superbuild beside this file into a cache
# folder named after what they are built from (see cmake/deps_cache.cmake): <cache>/wasm-<key>,
# where <key> also hashes emcc's --version, the toolchain file and the superbuild's files. <cache>
# is $HALCYONE_WEB_DEPS_CACHE, or build/web-deps in the repository.
#
# As a script: cmake -P cmake/web/deps.cmake prints whether the libraries were cached or built.
# From a project: include() it and call halcyone_web_deps(<variable for the prefix>).

include(${CMAKE_CURRENT_LIST_DIR}/../deps_cache.cmake)
set(HALCYONE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(HALCYONE_WEB_TOOLCHAIN ${CMAKE_CURRENT_LIST_DIR}/toolchain.cmake)

function(halcyone_web_deps_folder out_dir)
  find_program(emcc emcc)
  if(NOT emcc)
    message(FATAL_ERROR "no emcc (apt install emscripten; scripts/build-web installs it)")
  endif()
  execute_process(COMMAND ${emcc} --version OUTPUT_VARIABLE version RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot run ${emcc} (it needs NODE_PATH=/usr/share/nodejs)")
  endif()
  set(inputs "emcc: ${version}")
  file(GLOB_RECURSE superbuild_files ${HALCYONE_WEB_DIR}/superbuild/*)
  list(SORT superbuild_files)
  halcyone_deps_hash_files(inputs ${superbuild_files} ${HALCYONE_WEB_TOOLCHAIN})
  halcyone_deps_folder(HALCYONE_WEB_DEPS_CACHE ${HALCYONE_REPO_ROOT}/build/web-deps wasm "${inputs}" dir)
  set(${out_dir} ${dir} PARENT_SCOPE)
endfunction()

# Sets <out_prefix> to the installed libraries, building them first unless the cache has them.
function(halcyone_web_deps out_prefix)
  halcyone_web_deps_folder(dir)
  halcyone_deps_build("web libraries" ${HALCYONE_WEB_DIR}/superbuild ${HALCYONE_WEB_TOOLCHAIN} ${dir} prefix)
  set(${out_prefix} ${prefix} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  halcyone_web_deps(prefix)
endif()
