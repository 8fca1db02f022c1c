# Writes OUTPUT, the gzipped manual page of PROGRAM, installed as NAME in SECTION: help2man lays out
# its --help, INCLUDE adds what --help does not say. help2man keeps an "Exit status:" block as a
# sub-section of the one before it; the page gets it as a section of its own. The page's date comes
# from SOURCE_DATE_EPOCH when that is set, and gzip stores no name or time, so one commit gives one page.
# The plain page stays beside the gzipped one, for `man -l` in the build tree.
string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
# help2man runs the program under its installed name, which its --help shows.
set(link ${folder}/bin/${NAME})
file(REMOVE ${link})
file(MAKE_DIRECTORY ${folder}/bin)
file(CREATE_LINK ${PROGRAM} ${link} SYMBOLIC)
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=${SECTION} --name=${SUMMARY}
          "--version-string=${NAME} ${VERSION}" --include=${INCLUDE} --output=${page} ${link}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man failed on ${PROGRAM}")
endif()
file(READ ${page} text)
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" text "${text}")
file(WRITE ${page} "${text}")
execute_process(COMMAND ${GZIP} -9 -n -c INPUT_FILE ${page} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${page}")
endif()
