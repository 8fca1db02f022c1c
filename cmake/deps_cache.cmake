# What cmake/windows/deps.cmake and cmake/web/deps.cmake share: a platform's libraries, built once
# by its superbuild into a cache folder named after what they are built from:
#   <cache>/<name>-<key>/prefix   the installed libraries; prefix/.complete once the build succeeded
#   <cache>/<name>-<key>/build    the superbuild's tree, removed once it succeeded
# <key> hashes third_party/SHA256SUMS, what the platform says its libraries depend on (its
# compilers, its toolchain and superbuild files) and cmake/superbuild_common.cmake, so changing any
# of them builds into a new folder.

get_filename_component(HALCYONE_REPO_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# halcyone_deps_hash_files(<inputs var> <files...>): appends a line "<file> <SHA-256>" for each
# file (its path from the repository's root) to the text in <inputs var>.
function(halcyone_deps_hash_files inputs_var)
  set(inputs "${${inputs_var}}")
  foreach(f IN LISTS ARGN)
    file(SHA256 ${f} h)
    file(RELATIVE_PATH rel ${HALCYONE_REPO_ROOT} ${f})
    string(APPEND inputs "${rel} ${h}\n")
  endforeach()
  set(${inputs_var} "${inputs}" PARENT_SCOPE)
endfunction()

# halcyone_deps_folder(<cache env var> <default cache> <name> <inputs> <out_dir>): the folder for
# libraries built from <inputs> (text), made if need be, with that text in its inputs.txt. The
# cache is the environment variable named <cache env var> when set, else <default cache> (both
# relative to the repository's root).
function(halcyone_deps_folder cache_env default_cache name inputs out_dir)
  file(SHA256 ${HALCYONE_REPO_ROOT}/third_party/SHA256SUMS sums)
  set(all "SHA256SUMS ${sums}\n${inputs}")
  halcyone_deps_hash_files(all ${HALCYONE_REPO_ROOT}/cmake/superbuild_common.cmake)
  string(SHA256 key "${all}")
  string(SUBSTRING ${key} 0 16 key)

  if(DEFINED ENV{${cache_env}} AND NOT "$ENV{${cache_env}}" STREQUAL "")
    set(cache $ENV{${cache_env}})
  else()
    set(cache ${default_cache})
  endif()
  get_filename_component(cache ${cache} ABSOLUTE BASE_DIR ${HALCYONE_REPO_ROOT})
  set(dir ${cache}/${name}-${key})
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/inputs.txt "${all}")
  set(${out_dir} ${dir} PARENT_SCOPE)
endfunction()

# halcyone_deps_build(<label> <superbuild dir> <toolchain> <dir> <out_prefix> [CHECK <command...>]):
# sets <out_prefix> to <dir>/prefix, running the superbuild with <toolchain> into it first unless
# an earlier build there completed; <label> names the libraries in the messages. CHECK: a function
# and its arguments, called once the superbuild succeeded; a check that fails stops the prefix from
# counting as complete. Another build of the same folder waits for this one (a lock in the folder).
function(halcyone_deps_build label superbuild toolchain dir out_prefix)
  cmake_parse_arguments(PARSE_ARGV 5 arg "" "" "CHECK")
  set(prefix ${dir}/prefix)
  file(LOCK ${dir}/lock GUARD FUNCTION TIMEOUT 3600)
  if(EXISTS ${prefix}/.complete)
    message(STATUS "${label}: cached in ${dir}")
    set(${out_prefix} ${prefix} PARENT_SCOPE)
    return()
  endif()

  message(STATUS "${label}: cold build into ${dir}")
  string(TIMESTAMP start "%s")
  # After a failed or interrupted run, the superbuild goes on from the steps it had finished.
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  endif()
  foreach(step configure build)
    if(step STREQUAL "configure")
      set(command ${CMAKE_COMMAND} -S ${superbuild} -B ${dir}/build -G "Unix Makefiles"
        -DHALCYONE_TARGET_TOOLCHAIN=${toolchain} -DHALCYONE_DEPS_PREFIX=${prefix})
    else()
      set(command ${CMAKE_COMMAND} --build ${dir}/build --parallel ${jobs})
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${label}: the superbuild's ${step} failed (its tree: ${dir}/build)")
    endif()
  endforeach()
  if(arg_CHECK)
    list(POP_FRONT arg_CHECK check)
    cmake_language(CALL ${check} ${arg_CHECK})
  endif()

  # The unpacked sources and objects are not needed again.
  file(REMOVE_RECURSE ${dir}/build)
  file(COPY_FILE ${dir}/inputs.txt ${prefix}/.complete)
  string(TIMESTAMP end "%s")
  math(EXPR seconds "${end} - ${start}")
  message(STATUS "${label}: built in ${seconds} s")
  set(${out_prefix} ${prefix} PARENT_SCOPE)
endfunction()
