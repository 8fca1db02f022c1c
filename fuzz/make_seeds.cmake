# Lays out the seed corpora from the generated media in ${SEEDS}/media: the pictures as they are,
# the songs cut to their first 48 KiB (a fuzz input's size), and ordinary command lines with one
# argument a line, as the command-line target splits them.
file(MAKE_DIRECTORY ${SEEDS}/jpeg ${SEEDS}/mp3 ${SEEDS}/command_line)
file(GLOB pictures ${SEEDS}/media/*.jpg)
foreach(picture ${pictures})
  get_filename_component(name ${picture} NAME)
  file(COPY_FILE ${picture} ${SEEDS}/jpeg/${name})
endforeach()
file(GLOB songs ${SEEDS}/media/*.mp3)
foreach(song ${songs})
  get_filename_component(name ${song} NAME)
  execute_process(COMMAND head -c 49152 ${song} OUTPUT_FILE ${SEEDS}/mp3/${name})
endforeach()
# "|" separates the arguments here (a ";" would split the CMake list).
set(lines
  "--no-dialog|--windowed"
  "--render|out.mp4|--size|320x240|--fps|30|--from|1000|--to|5000"
  "--frames|dir|--seed|42|--no-music|--data|media"
  "--fullscreen|--resolution|1280x1024|--fsaa|2"
  "--print-plan|--seed|4294967295"
  "--help"
  "--version")
set(n 0)
foreach(line ${lines})
  math(EXPR n "${n} + 1")
  string(REPLACE "|" "\n" text "${line}")
  file(WRITE ${SEEDS}/command_line/seed${n}.txt "${text}")
endforeach()
