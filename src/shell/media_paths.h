#pragma once
// The demo's media live in one folder (./data unless --data says otherwise).
#include <string>

void setDataDir(const std::string& dir);
const std::string& dataDir();

// dataDir()/name
std::string mediaPath(const char* name);
// "N.mp3" for song index 0..10 (1.mp3 .. 11.mp3)
std::string songPath(int songIndex);
