#pragma once
// The millisecond tick count the animation is timed by.

#include <cstdint>

namespace blinkcheck {

// Milliseconds of the monotonic clock, as 32 bits that wrap about every 49.7 days.
// Differences taken as unsigned 32-bit values stay right across the wrap.
std::uint32_t GetTickCount();

}  // namespace blinkcheck
