/*
 * Composes the texts for the help and version options and returns them as strings; printing is
 * left to the caller. Fixed wording is written out here, while paragraphs that depend on the
 * system and the names of the libraries come from functions called as the text is put together.
 * The two functions share no state and can be called in either order. Much of the wording
 * describes behaviour that lives in other code, and nothing ties the two together, so a change
 * there has to be repeated here by hand.
 */
#include "shell/help_text.h"

#include "audio/mp3_stream.h"          // Required for: Mp3Stream::libraryVersion
#include "gfx/texture.h"               // Required for: jpegLibraryVersion
#include "os/help_for_system.h"        // Required for: the system's own help paragraphs
#include "platform/system_services.h"  // Required for: sdlVersion, fltkVersion

// Joins long runs of literals with the system's own paragraphs, in the order they are printed.
// Defaults, keys and exit statuses are plain words, not values read from the program. For example,
// "ten times as fast with Shift" holds because drawDemoFrame seeks with a step of 10 instead of 1,
// and statuses 0 and 1 are what runDemo returns. Change either and this text still compiles but
// tells the user something else.
std::string helpText() {
    // Neighbouring literals merge into one, so each printed line needs its own \n; leave one out
    // and two lines run together. Descriptions start after 27 characters: six spaces, the longest
    // option "--audio-device NAME" with 19, and two spaces between. The std::string around
    // interruptedRenderHelp() makes the first + a string concatenation, since two character
    // pointers cannot be added. The literals after the interrupt, environment and folder
    // paragraphs open with \n to leave a blank line, which works only if those paragraphs end
    // their own last line.
    return "Usage: halcyone [OPTION]...\n"
           "A real-time audiovisual demo: two 3-D scenes grown from a random seed, cut in\n"
           "step with two songs. With no options a setup dialog asks for the display and\n"
           "the sound first.\n"
           "\n"
           "Options take their value as '--opt VALUE' or '--opt=VALUE'; '--' ends them.\n"
           "\n"
           "Display (real-time run):\n"
           "      --no-dialog          skip the setup dialog: run with its defaults,\n"
           "                           changed by the options below\n"
           "      --windowed           play in a window\n"
           "      --fullscreen         play full screen (the default)\n"
           "      --resolution WxH     1024x768 (default) or 1280x1024; offline, the\n"
           "                           picture size\n"
           "      --fsaa N             multisampling: 0, 2 or 4 samples (default 4);\n"
           "                           offline too\n"
           "      --verbose            report the settings, the window and the first\n"
           "                           frame; at exit, each effect's frame rate and\n"
           "                           frame times\n"
           "  The dialog's choices override --windowed, --fullscreen, --resolution, --fsaa\n"
           "  and --no-music: those only change the defaults that --no-dialog runs with.\n"
           "\n"
           "Sound:\n"
           "      --no-music           silent run; the songs are still read for their\n"
           "                           lengths\n"
           "      --audio-device NAME  play through this output device; 'list' prints\n"
           "                           the names\n"
           "\n"
           "Run:\n"
           "      --seed N             seed the run with N (0 to 4294967295) to replay\n"
           "                           it; the seed in use is printed at start\n"
           "      --data DIR           the folder of songs and pictures (see Files below)\n"
           "      --print-plan         print the run plan and the structure as one JSON\n"
           "                           object on stdout, then exit\n"
           "\n"
           "Offline (no window, no audio device):\n"
           "      --render FILE        render the demo with its sound to a video: .mp4,\n"
           "                           .mov or .mkv (H.264 + AAC), .webm (VP9 + Opus);\n"
           "                           needs ffmpeg\n"
           "      --frames DIR         the same as numbered PNG files and DIR/sound.wav\n"
           "      --fps N              frames per second, 1 to 240 (default 60)\n"
           "      --size WxH           picture size (default the resolution)\n"
           "      --from TIME          write only from this time on ...\n"
           "      --to TIME            ... up to this time\n"
           "  TIME is milliseconds (90500), seconds with a fraction (90.5), MM:SS[.mmm] or\n"
           "  HH:MM:SS[.mmm].\n"
           "\n"
           "Offline in parts (the same frames and sound as one process):\n"
           "      --jobs N             render in N processes side by side and join them;\n"
           "                           'auto': as many as keep this machine's cores busy.\n"
           "                           Parts go to FILE.parts/ (or DIR); after Ctrl-C the\n"
           "                           same command keeps the finished ones\n"
           "      --part K/N           render only the K-th of N parts of the frames\n"
           "                           (needs --seed): a video part without sound, or\n"
           "                           frames under the whole's numbers with\n"
           "                           DIR/sound-K-of-N.wav\n"
           "      --join OUT PART...   check that the parts make one render and join\n"
           "                           them into OUT, adding the sound of the whole\n"
           "      --progress-lines     progress as lines 'halcyone-progress DONE TOTAL'\n"
           "\n"
           "  -h, --help               print this help and exit\n"
           "  -V, --version            print the version, the build, the libraries and\n"
           "                           the licence, and exit\n"
           "\n"
           "Keys while the demo plays:\n"
           "  Esc                      quit\n"
           "  Space                    show or hide the debug overlay\n"
           "  Right / Left             move the time forward / back (ten times as fast\n"
           "                           with Shift)\n"
           "  f, F11                   switch between the window and full screen at the\n"
           "                           desktop's size (not with --fullscreen, which keeps\n"
           "                           its mode)\n"
           "\n"
           "Exit status:\n"
           "  0    the viewer quit, the demo ended, or a render finished\n"
           "  1    start-up failed (window, sound, media, output file); one line on stderr\n"
           "       says why\n"
           "  2    bad command line\n"
           "\n" +
           std::string(interruptedRenderHelp()) +
           "\n"
           "Environment:\n" +
           environmentHelp() +
           "\n"
           "Files:\n"
           "  The songs (1.mp3 .. 11.mp3) and the pictures (title1.jpg .. title3.jpg,\n"
           "  halcyone.jpg, code.jpg, music.jpg, party.jpg) are read from the first of\n"
           "  these folders that holds any of them:\n"
           "\n" +
           mediaFoldersHelp() +
           "\n"
           "Examples:\n"
           "  Play in a window without the setup dialog, the run drawn from seed 42:\n"
           "    halcyone --no-dialog --windowed --seed 42\n"
           "\n"
           "  Render half a minute of the demo as a 1280x720 video:\n"
           "    halcyone --render demo.mp4 --size 1280x720 --from 1:00 --to 1:30\n"
           "\n"
           "  Render it on every core, or in three parts anywhere, joined afterwards:\n"
           "    halcyone --render demo.mp4 --size 1280x720 --seed 42 --jobs auto\n"
           "    halcyone --render p1.mp4 --size 1280x720 --seed 42 --part 1/3\n"
           "    halcyone --join demo.mp4 p1.mp4 p2.mp4 p3.mp4\n"
           "\n" +
           mediaExampleHelp() + bugReportHelp();
}

std::string versionText(const BuildInfo& build) {
    // HALCYONE_VERSION has to be a string literal, because it merges with its neighbours before
    // any + is applied. The first + then joins that literal to build.commit, which must therefore
    // be a string object and not a character pointer. From there the sum runs left to right on a
    // std::string, which is why two literals can stand on either side of a + further on; putting
    // brackets around such a pair would stop it compiling.
    return "halcyone " HALCYONE_VERSION
           "\n"
           "commit " +
           build.commit + ", " + build.buildType + " build\n" + "with " + sdlVersion() + ", " +
           Mp3Stream::libraryVersion() + ", " + jpegLibraryVersion() + ", " + fltkVersion() + "\n" +
           "Copyright (C) 2026 The Halcyone developers\n"
           "License: MIT. The program may be used, copied, changed and passed on; it comes\n"
           "with no warranty.\n";
}
