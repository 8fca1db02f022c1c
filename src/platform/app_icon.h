#pragma once
// The program's icon, drawn by code so that the window, the menu and the package show one picture at
// any size: eight strands of boxes curling out of a dark rounded square.
#include <vector>

// size x size RGBA pixels, rows top-down, edges smoothed.
std::vector<unsigned char> drawAppIcon(int size);
