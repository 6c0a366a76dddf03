#pragma once
// The editor's initial pattern text: four patterns, 64 lines of CP932 bytes (the first
// line empty; a TAB stands before each ";"). Shared by tests and benchmarks.

#include <array>
#include <string>

namespace blinkcheck::testdata {

// clang-format off
inline constexpr std::array<const char*, 64> kDefaultTextLines = {
    "",
    "*4\x83~\x83" "d\x83\x8C\x83J\x95W\x8F\x80",  // *4ミヅレカ標準
    "LOOP 4",
    "    1110B\t;",
    "    1101B",
    "    1011B",
    "    0111B",
    "END",
    "LOOP 3",
    "   0000B\t;",
    "   0000B\t;",
    "   0000B\t;",
    "   1111B\t;",
    "   1111B\t;",
    "   1111B\t;",
    "END",
    "",
    "*4-\x82Q\x93\x94\x82Q\x96\xC5",  // *4-２灯２滅
    "LOOP 4",
    "    0110B\t;",
    "    1100B",
    "    1001B",
    "    0011B",
    "END",
    "LOOP 3",
    "   0000B\t;",
    "   0000B\t;",
    "   1111B\t;",
    "   1111B\t;",
    "END",
    "",
    "*6-4\x93\x94" "2\x96\xC5",  // *6-4灯2滅
    "LOOP 4",
    "    011110B\t;",
    "    111100B",
    "    111001B",
    "    110011B",
    "    100111B",
    "    001111B",
    "END",
    "LOOP 3",
    "   000000B\t;",
    "   000000B\t;",
    "   111111B\t;",
    "   111111B\t;",
    "END",
    "",
    "*2\x83~\x83" "d\x83\x8C\x83J\x95W\x8F\x80\x82Q\x89\xF1\x98H",  // *2ミヅレカ標準２回路
    "  01B\t;1",
    "  10B",
    "  01B\t;2",
    "  10B",
    "  01B\t;3",
    "  10B",
    "  01B\t;4",
    "  10B",
    "  00B\t;1",
    "  11B",
    "  00B\t;2",
    "  11B",
    "  00B\t;3",
    "  11B",
    "  00B\t;4",
    "  00B",
};
// clang-format on

// The lines joined with CR LF, as a pattern file holds them (no break after the last).
inline std::string DefaultText()
{
    std::string text;
    for (std::size_t i = 0; i < kDefaultTextLines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += kDefaultTextLines[i];
    }
    return text;
}

}  // namespace blinkcheck::testdata
