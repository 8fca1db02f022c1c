/* SDL's sources name the JavaScript library functions they call with EM_JS_DEPS, which this
   emscripten (3.1.6) does not have yet: they are given to the link instead
   (-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE), and the macro says nothing. Force-included. */
#ifndef EM_JS_DEPS
#define EM_JS_DEPS(tag, deps)
#endif
