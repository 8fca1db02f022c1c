# share/doc/<package> for each Debian package: the machine-readable copyright file (its MIT text taken
# from LICENSE), the changelog and, for the program, the README, those two gzipped as Debian keeps
# them (gzip -9, no name or time stored).

# The MIT licence's terms from LICENSE, as a copyright file's License paragraph continues them.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " HALCYONE_MIT_TERMS " ${licence}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

# halcyone_gzip_doc(<source> <package> <component>): installs <source> gzipped as
# share/doc/<package>/<its name>.gz.
function(halcyone_gzip_doc source package component)
  get_filename_component(name ${source} NAME)
  set(out ${CMAKE_BINARY_DIR}/doc/${package}/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DGZIP=${GZIP} -DINPUT=${source} -DOUTPUT=${out}
            -P ${CMAKE_SOURCE_DIR}/cmake/gzip_file.cmake
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/gzip_file.cmake
    VERBATIM)
  string(MAKE_C_IDENTIFIER "doc-${package}-${name}" target)
  add_custom_target(${target} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endfunction()

# halcyone_package_docs(<package> <component>)
function(halcyone_package_docs package component)
  set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
  configure_file(${CMAKE_SOURCE_DIR}/dist/debian/${package}.copyright.in ${CMAKE_BINARY_DIR}/doc/${package}/copyright
                 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/doc/${package}/copyright DESTINATION ${docdir} COMPONENT ${component})
  halcyone_gzip_doc(${CMAKE_SOURCE_DIR}/dist/debian/changelog ${package} ${component})
  if(package STREQUAL "halcyone")
    halcyone_gzip_doc(${CMAKE_SOURCE_DIR}/README.md ${package} ${component})
  endif()
endfunction()
