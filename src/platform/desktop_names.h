#pragma once
// The names under which the desktop lists the demo: the application in the sound mixer and among
// the programs holding off the screen saver, and its sound stream. Without them SDL reports the
// demo as "My SDL application" and its stream as "Audio Stream".

// Hands the names to SDL. Call before SDL starts its video or audio: SDL reads them as it does.
void setDesktopNames();
