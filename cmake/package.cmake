# The Debian packages CPack makes from the install components (scripts/package):
#   halcyone       the programs; Recommends halcyone-data for the sample set
#   halcyone-data  the sample media (Architecture: all), with HALCYONE_SAMPLE_MEDIA
# Reproducible when SOURCE_DATE_EPOCH is set (scripts/package takes it from the commit): CPack then
# stamps every archive member with it and writes its gzip streams without a time.
set(HALCYONE_PACKAGE_MAINTAINER "The Halcyone developers <halcyone@halcyone.invalid>" CACHE STRING
    "The Maintainer field of the Debian packages: whoever publishes them puts their own address here")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halcyone)
set(CPACK_PACKAGE_VENDOR "The Halcyone developers")
set(CPACK_PACKAGE_CONTACT "${HALCYONE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
if(HALCYONE_SAMPLE_MEDIA)
  list(APPEND CPACK_COMPONENTS_ALL data)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The first line of each file is the package's summary, the rest its long description.
file(READ ${CMAKE_SOURCE_DIR}/dist/debian/halcyone.description CPACK_DEBIAN_PROGRAM_DESCRIPTION)
file(READ ${CMAKE_SOURCE_DIR}/dist/debian/halcyone-data.description CPACK_DEBIAN_DATA_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/dist/debian/halcyone.description ${CMAKE_SOURCE_DIR}/dist/debian/halcyone-data.description)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME halcyone)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: SDL opens libGL.so.1 (windows) and libEGL.so.1 (offscreen renders)
# at run time, and the bitmap font falls back to DejaVu. Mesa's drivers, whose llvmpipe draws where
# no GPU driver does, are recommended for machines whose GL comes from another vendor. Videos need
# the ffmpeg program. halcyone-farm hands parts out through GNU parallel over ssh, with rsync (or to
# Slurm, which a cluster brings along).
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "halcyone-data, libgl1-mesa-dri, ffmpeg, parallel, openssh-client, rsync")
# The program is also an XScreenSaver hack (libexec/xscreensaver/halcyone).
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "xscreensaver, slurm-client")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME halcyone-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
include(CPack)
