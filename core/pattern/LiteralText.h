#pragma once
// Where a number stands in a line of a pattern, and the same number written anew in the
// notation its author chose: 1110B, 0EH, $0E, 0x0E, 0b1110 (a LOOP's count) or 14.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "NumberReader.h"

namespace blinkcheck {

// A literal inside a raw line: [begin, end) are byte offsets into that line.
struct LiteralSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    Notation notation = Notation::Decimal;
    std::uint32_t value = 0;  // all 32 bits as written; a step is the low 8
};

// The literal the compiler reads in raw (a line as written, comment and blanks included),
// starting at the 1-based Pos of the processed line (1 for a step, 5 for "LOOP n");
// nullopt when it reads none there (or the literal is too large).
std::optional<LiteralSpan> FindLiteral(std::string_view raw, std::int32_t pos);

// Value written like Written (the literal's text as it stands): binary keeps its digit count
// and hexadecimal its prefix or suffix, digit count and letter case where the value fits,
// decimal stays decimal (zero-padded only where the author padded).
std::string FormatLikeLiteral(std::string_view written, Notation notation, std::uint32_t value);

// Raw with its literal at Pos replaced by Value in the same notation, everything else kept.
// nullopt when the line would then read another number (the text after the literal joins
// it), even with a blank put after the literal.
std::optional<std::string> RewriteLiteral(std::string_view raw, std::int32_t pos,
                                          std::uint32_t value);

// Raw without its comment and the blanks before it: the line as a copy of a step shows it.
std::string WithoutComment(std::string_view raw);

// The blanks that start raw (its indentation).
std::string_view Indentation(std::string_view raw);

}  // namespace blinkcheck
