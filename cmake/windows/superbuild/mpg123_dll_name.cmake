# Included into mpg123's own CMake project: names its DLL libmpg123-0.dll (the ABI number, as its
# autotools build names it on Windows) instead of libmpg123.dll. The target is made further down
# that project, so the name is set once the whole project has been read.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL
  set_target_properties libmpg123 PROPERTIES RUNTIME_OUTPUT_NAME mpg123-0)
