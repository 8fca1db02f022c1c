# The browser build, included by the top-level CMakeLists.txt when compiling with emscripten
# (cmake/web/toolchain.cmake; scripts/build-web does all of it): halcyone.js and halcyone.wasm, on
# the libraries built from third_party/ (cmake/web/deps.cmake), with OpenGL from gl4es over WebGL and
# GLU built against it.
#
# -DHALCYONE_WEB_DEPS=<dir> names an installed prefix instead of the cache.
# -DHALCYONE_WEB_FONT_GLYPHS=<file.cpp> is the debug overlay's glyphs, drawn at build time by the
# Linux build's make-font-glyphs (there is no FreeType or font file in the browser).

include(${CMAKE_CURRENT_LIST_DIR}/deps.cmake)
set(src ${HALCYONE_REPO_ROOT}/src)

set(HALCYONE_WEB_DEPS "" CACHE PATH "installed web libraries (empty: build or reuse the cached ones)")
if(HALCYONE_WEB_DEPS)
  set(deps ${HALCYONE_WEB_DEPS})
else()
  halcyone_web_deps(deps)
endif()
set(HALCYONE_WEB_DEPS_PREFIX_USED ${deps} CACHE INTERNAL "")
set(HALCYONE_WEB_FONT_GLYPHS "" CACHE FILEPATH "the generated glyph source (make-font-glyphs)")
if(NOT HALCYONE_WEB_FONT_GLYPHS OR NOT EXISTS ${HALCYONE_WEB_FONT_GLYPHS})
  message(FATAL_ERROR "set HALCYONE_WEB_FONT_GLYPHS to the file make-font-glyphs wrote (scripts/build-web does)")
endif()

add_library(halcyone_kissfft STATIC ${deps}/share/kissfft/kiss_fft.c ${deps}/share/kissfft/kiss_fftr.c)
target_include_directories(halcyone_kissfft SYSTEM PUBLIC ${deps}/include/kissfft)
target_compile_definitions(halcyone_kissfft PUBLIC kiss_fft_scalar=float)

# --- the sources: the POSIX seams, the web's platform backend, and no toolkit but SDL ------------
# No setup dialog (FLTK) and no PNG frames (libpng needs zlib, which only an emscripten port that
# downloads would give) in the browser; the desktop's SDL window and its GL function lookup have
# the canvas's in platform/web.
file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp)
list(REMOVE_ITEM sources ${src}/main.cpp ${src}/main_web.cpp
  ${src}/platform/dialog_window.cpp ${src}/platform/dialog_widgets.cpp ${src}/platform/system_services.cpp
  ${src}/platform/gl_window_display.cpp ${src}/platform/gl_window_offscreen.cpp ${src}/platform/gl_extensions.cpp
  ${src}/shell/setup_dialog.cpp ${src}/shell/template_dialog.cpp ${src}/shell/screen_saver_dialog.cpp
  ${src}/shell/demo_main.cpp ${src}/io/png_writer.cpp
  # the browser's own versions of these are in os/web and platform/web
  ${src}/os/posix/heap_policy.cpp ${src}/os/posix/cpu_count.cpp ${src}/platform/offscreen_framebuffer.cpp)
list(FILTER sources EXCLUDE REGEX "/src/(platform/x11|platform/win32|os/windows)/")
list(APPEND sources ${HALCYONE_WEB_FONT_GLYPHS})

# Exceptions: the command line's parser (CLI11) reports through them.
set(web_flags -fexceptions)
add_library(halcyone_core STATIC ${sources})
target_compile_features(halcyone_core PUBLIC cxx_std_17)
target_compile_options(halcyone_core PRIVATE -Wall -Wextra -Werror)
target_compile_options(halcyone_core PUBLIC ${web_flags})
target_include_directories(halcyone_core PUBLIC ${src})
# gl4es's GL headers before emscripten's own: <GL/gl.h> is gl4es's, every glX becomes gl4es_glX
# and every gluX mgluX (USE_MGL_NAMESPACE, as GLU was built).
target_include_directories(halcyone_core SYSTEM PUBLIC ${deps}/include/gl4es ${deps}/include)
# -I, not -isystem: emcc puts its own old SDL headers first among the system folders.
target_include_directories(halcyone_core PUBLIC ${deps}/include/SDL2)
target_compile_definitions(halcyone_core PUBLIC HALCYONE_VERSION="${PROJECT_VERSION}" USE_MGL_NAMESPACE=1)
target_link_libraries(halcyone_core PUBLIC
  ${deps}/lib/libSDL2.a ${deps}/lib/libmpg123.a ${deps}/lib/libjpeg.a ${deps}/lib/libGLU.a ${deps}/lib/libgl4es.a
  halcyone_kissfft)

add_custom_target(halcyone_build_info
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${HALCYONE_REPO_ROOT} -DOUTPUT=${CMAKE_BINARY_DIR}/generated/build_info.h
          -P ${HALCYONE_REPO_ROOT}/cmake/write_build_info.cmake
  BYPRODUCTS ${CMAKE_BINARY_DIR}/generated/build_info.h)

# --- the program: halcyone.js + halcyone.wasm, started by the page ---------------------------------
# The page calls callMain() with the arguments it chose, once it has written the media into the
# module's file system (FS). emcc's own HTML output is not used (it fails at -O1 and above here).
add_executable(halcyone ${src}/main_web.cpp)
add_dependencies(halcyone halcyone_build_info)
target_include_directories(halcyone PRIVATE ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(halcyone PRIVATE HALCYONE_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
target_compile_options(halcyone PRIVATE -Wall -Wextra -Werror)
target_link_libraries(halcyone PRIVATE halcyone_core)
target_link_options(halcyone PRIVATE ${web_flags}
  -sDISABLE_EXCEPTION_CATCHING=0
  -sFULL_ES2=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sMODULARIZE=0
  -sENVIRONMENT=web,node
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[\"callMain\",\"FS\"]"
  # SDL's EM_JS_DEPS, which this emscripten lacks (see superbuild/em_js_deps.h); from a file, as
  # the $ in the names does not survive make and the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library_funcs.json)
