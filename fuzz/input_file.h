#pragma once
// The loaders under test take a file name, as the demo hands them one: each fuzz input is written to
// one temporary file of this process (removed at exit) and its name returned.
#include <cstddef>
#include <cstdint>
#include <string>

const std::string& writeInputFile(const std::uint8_t* data, std::size_t size, const char* suffix);
