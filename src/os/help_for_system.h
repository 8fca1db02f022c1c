#pragma once
// The parts of --help that differ from one system to the next: how an interrupted render ends, the
// environment, where the media are looked for, how to make a sample set, where to report a bug.
// Each is whole lines of at most 80 columns, ending in a newline (or empty).

const char* interruptedRenderHelp();
const char* environmentHelp();
const char* mediaFoldersHelp();
const char* mediaExampleHelp();
const char* bugReportHelp();
// How the system's screen savers run the demo (a paragraph under the screen-saver options).
const char* screenSaverHelp();
