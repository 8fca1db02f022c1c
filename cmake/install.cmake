# What `cmake --install` puts in place, in two components that scripts/package turns into two Debian
# packages (cmake/package.cmake):
#   program: bin/halcyone, bin/halcyone-make-media, bin/halcyone-farm, their manual pages, the desktop entry, the icon at
#            the hicolor sizes and share/doc/halcyone (copyright, changelog, README)
#            and the XScreenSaver hack: libexec/xscreensaver/halcyone (a link to bin/halcyone) with
#            its settings, share/xscreensaver/config/halcyone.xml
#   data:    with HALCYONE_SAMPLE_MEDIA, the sample media in share/halcyone, where the program looks
#            through $XDG_DATA_DIRS, and share/doc/halcyone-data
include(GNUInstallDirs)

# Folders made on the way get the same mode whatever the umask of the build, so the package does too.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS halcyone RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# Installed as a target, so that `cmake --install --strip` and the package strip it like the program,
# then given its installed name; the build tree keeps tools/make-media.
install(TARGETS make-media RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(CODE "
  set(built \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/make-media\")
  set(named \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/halcyone-make-media\")
  file(RENAME \"\${built}\" \"\${named}\")
  list(REMOVE_ITEM CMAKE_INSTALL_MANIFEST_FILES \"\${built}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${named}\")
" COMPONENT program)
install(PROGRAMS ${CMAKE_BINARY_DIR}/halcyone-farm DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/dist/halcyone.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT program)

# XScreenSaver runs its hacks from libexec/xscreensaver. A relative link rather than a copy: the
# program then finds itself (and halcyone-make-media beside it) in bin, and the package carries one
# binary.
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver COMPONENT program)
install(CODE "
  set(hacks \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver\")
  file(CREATE_LINK ../../${CMAKE_INSTALL_BINDIR}/halcyone \"\${hacks}/halcyone\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${hacks}/halcyone\")
" COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/dist/xscreensaver/halcyone.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config
        COMPONENT program)

set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${ICON_DIR}/256x256/apps/halcyone.png
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ICON_DIR}
  COMMAND make-icon ${ICON_DIR}
  DEPENDS make-icon
  COMMENT "Drawing the icon")
add_custom_target(icons ALL DEPENDS ${ICON_DIR}/256x256/apps/halcyone.png)
install(DIRECTORY ${ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT program)

include(${CMAKE_CURRENT_LIST_DIR}/manpages.cmake)
halcyone_manpage(halcyone halcyone 6 "${HALCYONE_SUMMARY}")
halcyone_manpage(make-media halcyone-make-media 1 "write the sample songs and pictures for halcyone")
halcyone_manpage(${CMAKE_BINARY_DIR}/halcyone-farm halcyone-farm 1 "render a halcyone video on several machines")

include(${CMAKE_CURRENT_LIST_DIR}/package_docs.cmake)
halcyone_package_docs(halcyone program)

if(HALCYONE_SAMPLE_MEDIA)
  set(SAMPLE_DIR ${CMAKE_BINARY_DIR}/sample-media)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sample-media.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${SAMPLE_DIR}
    COMMAND make-media ${SAMPLE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/sample-media.stamp
    DEPENDS make-media
    COMMENT "Generating the sample media")
  add_custom_target(sample_media ALL DEPENDS ${CMAKE_BINARY_DIR}/sample-media.stamp)
  install(DIRECTORY ${SAMPLE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/halcyone COMPONENT data)
  halcyone_package_docs(halcyone-data data)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
