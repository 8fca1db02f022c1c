#pragma once
// The real-time demo: settings (dialog or flags), window, sound, loading, the frame loop and the
// shutdown. Returns the process exit status: 0 when the viewer quits or the demo ends, 1 when
// start-up fails (after a one-line message on stderr).
#include <cstdint>

struct CommandLine;
struct DemoSettingsRecord;

int runDemo(const CommandLine& commandLine);

// The dialog's defaults (1024x768, 4 samples, full screen, music on) changed by the flags.
DemoSettingsRecord settingsFromFlags(const CommandLine& commandLine);

// --audio-device list: the output devices' names on stdout, one a line. Returns the exit status.
int listAudioDevices();
