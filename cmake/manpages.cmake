# Manual pages made from each program's --help by help2man, with the sections --help has no place for
# (COPYRIGHT, SEE ALSO) from dist/man/NAME.h2m, installed gzipped.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)

# halcyone_manpage(<target, or a script's path> <installed name> <section> <summary>)
function(halcyone_manpage target name section summary)
  if(TARGET ${target})
    set(program $<TARGET_FILE:${target}>)
  else()
    set(program ${target})
  endif()
  if(NOT HELP2MAN OR NOT GZIP)
    message(WARNING "help2man or gzip not found: no manual page for ${name} (scripts/install-deps installs them)")
    return()
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${name}.${section}.gz)
  set(include ${CMAKE_SOURCE_DIR}/dist/man/${name}.h2m)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP} -DPROGRAM=${program}
            -DNAME=${name} -DSECTION=${section} -DSUMMARY=${summary} -DVERSION=${PROJECT_VERSION}
            -DINCLUDE=${include} -DOUTPUT=${page} -P ${CMAKE_SOURCE_DIR}/cmake/make_manpage.cmake
    DEPENDS ${target} ${include} ${CMAKE_SOURCE_DIR}/cmake/make_manpage.cmake
    COMMENT "Writing the manual page ${name}(${section})"
    VERBATIM)
  add_custom_target(manpage-${name} ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT program)
endfunction()
