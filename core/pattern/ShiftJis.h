#pragma once
// The Shift-JIS (CP932) code page of pattern files, in both directions.
// Decoding is lossless: a byte that is not part of a CP932 character becomes the
// lone surrogate U+DC00+byte, which no typed or pasted text can hold, and encoding
// turns it back into the same byte. So bytes -> text -> bytes gives the same bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Errors.h"

namespace blinkcheck {

// A character that CP932 cannot store (an emoji, most non-Japanese scripts).
class EncodeError : public Error {
public:
    EncodeError(std::size_t index, char32_t codePoint);
    // UTF-16 index of the character in the text given to the encoder.
    std::size_t Index() const noexcept { return index_; }
    // The character itself (a surrogate pair is joined into one code point).
    char32_t CodePoint() const noexcept { return codePoint_; }

private:
    std::size_t index_;
    char32_t codePoint_;
};

// "U+1F600" style name of a code point: at least four upper-case hex digits.
std::string CodePointName(char32_t codePoint);

// CP932 bytes to UTF-16. Never fails: a byte that does not belong to a valid
// character, and both bytes of a double-byte code that CP932 itself would not
// write back the same way, come out as U+DC00+byte. A double-byte character's
// second byte is always read as part of it, never on its own.
std::u16string DecodeCp932(std::string_view bytes);

// UTF-16 to CP932 bytes; the escapes U+DC00..U+DCFF become the byte they stand for.
// Throws EncodeError for the first character CP932 cannot store.
std::string EncodeCp932(std::u16string_view text);

// As EncodeCp932, but a character CP932 cannot store becomes '?'. Never fails.
std::string EncodeCp932Lossy(std::u16string_view text);

// The UTF-16 index of text at which byte column byteColumn of EncodeCp932Lossy(text)
// stands: how an editor holding text finds a column the core counted in bytes. A column
// inside a character gives that character's start; one past the end gives text's size.
std::size_t Utf16ColumnOf(std::u16string_view text, std::size_t byteColumn);

// CP932 bytes to UTF-8 for terminals and messages; each byte that is not part of
// a CP932 character becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);

// The lines of a CP932 text file: CR LF, a lone CR and a lone LF each end a line, and an
// empty line after the final line break is no line. A zero byte is a byte of its line.
// CR and LF are never part of a double-byte character, so bytes are split as they are.
std::vector<std::string> SplitLines(std::string_view bytes);

// Calls OnLine(std::string_view) for each of those lines in order, without copying them.
template <typename OnLine>
void ForEachLine(std::string_view bytes, OnLine&& onLine)
{
    const std::size_t size = bytes.size();
    std::size_t start = 0;
    while (start < size) {
        // A plain loop: find_first_of would look each byte up in the set of two.
        std::size_t brk = start;
        while (brk < size && bytes[brk] != '\r' && bytes[brk] != '\n') ++brk;
        onLine(bytes.substr(start, brk - start));
        if (brk == size) break;
        start = brk + 1;
        if (bytes[brk] == '\r' && start < size && bytes[start] == '\n') ++start;
    }
}

// The 0-based index of the line (as ForEachLine counts them) holding the first zero
// byte of bytes; -1 when there is none.
int ZeroByteLine(std::string_view bytes);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace blinkcheck
