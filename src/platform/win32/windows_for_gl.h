#pragma once
// <windows.h> as the GL headers need it (WINGDIAPI, APIENTRY), without the min/max macros that would
// break std::min and std::max in every file that draws, and without the rarely used parts.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
