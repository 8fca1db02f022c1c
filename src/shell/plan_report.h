#pragma once
// --print-plan: sets a run up without a display or an audio device and prints its plan, camera shots
// and both effects' structures as one JSON object on stdout.
#include <cstdint>
#include <string>

struct CommandLine;

// Exit status: 0, or 1 when stdout cannot be written.
int printPlan(const CommandLine& commandLine);

// The report of the run set up last (setUpRun), as one JSON object without a trailing line break.
std::string planJson(std::uint32_t seed);
