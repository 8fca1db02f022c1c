#pragma once
// The machine's millisecond tick count since boot, the default seed of a run. Unlike a clock that
// counts from program start, it differs from run to run.
#include <cstdint>

std::uint32_t bootTickCountMs();
