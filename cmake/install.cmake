# What `cmake --install` puts in place, and the DEB package made from it (scripts/package):
#   bin/halcyone, bin/halcyone-make-media, share/man/man6/halcyone.6, the desktop entry, the icon at
#   the hicolor sizes and, with HALCYONE_SAMPLE_MEDIA, the sample media in share/halcyone, where the
#   program looks through $XDG_DATA_DIRS.
include(GNUInstallDirs)

install(TARGETS halcyone RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS $<TARGET_FILE:make-media> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME halcyone-make-media)
install(FILES ${CMAKE_SOURCE_DIR}/dist/halcyone.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${ICON_DIR}/256x256/apps/halcyone.png
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ICON_DIR}
  COMMAND make-icon ${ICON_DIR}
  DEPENDS make-icon
  COMMENT "Drawing the icon")
add_custom_target(icons ALL DEPENDS ${ICON_DIR}/256x256/apps/halcyone.png)
install(DIRECTORY ${ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual page is the --help text, laid out by help2man.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/halcyone.6
    COMMAND ${HELP2MAN} --no-info --section=6 --name=${HALCYONE_SUMMARY} --version-string=${PROJECT_VERSION}
            --output=${CMAKE_BINARY_DIR}/halcyone.6 $<TARGET_FILE:halcyone>
    DEPENDS halcyone
    COMMENT "Writing the manual page")
  add_custom_target(manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/halcyone.6)
  install(FILES ${CMAKE_BINARY_DIR}/halcyone.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found: no manual page (scripts/install-deps installs it)")
endif()

if(HALCYONE_SAMPLE_MEDIA)
  set(SAMPLE_DIR ${CMAKE_BINARY_DIR}/sample-media)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sample-media.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${SAMPLE_DIR}
    COMMAND make-media ${SAMPLE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/sample-media.stamp
    DEPENDS make-media
    COMMENT "Generating the sample media")
  add_custom_target(sample_media ALL DEPENDS ${CMAKE_BINARY_DIR}/sample-media.stamp)
  install(DIRECTORY ${SAMPLE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/halcyone)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halcyone)
set(CPACK_PACKAGE_VENDOR "Halcyone")
set(CPACK_PACKAGE_CONTACT "Halcyone developers <halcyone@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${HALCYONE_SUMMARY})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The bitmap font falls back to DejaVu; videos need the ffmpeg program.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg")
include(CPack)
