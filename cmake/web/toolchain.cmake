# Compiling for the browser with Debian's emscripten (apt emscripten): its own CMake platform file,
# with the feature checks' test programs run under node. Without --no-experimental-fetch, node
# 18's fetch stands in the way of emscripten's loader and check_type_size gives wrong sizes.
# emcc itself needs NODE_PATH=/usr/share/nodejs (scripts/build-web sets it).
set(HALCYONE_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's own folder")
if(NOT EXISTS ${HALCYONE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "no emscripten in ${HALCYONE_EMSCRIPTEN_ROOT} (apt install emscripten)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "runs the checks' programs")
include(${HALCYONE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
