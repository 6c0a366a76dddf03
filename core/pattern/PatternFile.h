#pragma once
// Pattern files on disk: CP932 bytes with CR LF line breaks. The editor's text is
// UTF-16 with lines separated by u'\n'.

#include <cstddef>
#include <string>
#include <string_view>

#include "Errors.h"

namespace blinkcheck {

// Largest pattern file that is loaded into the editor.
inline constexpr std::size_t kMaxPatternFileSize = 16u * 1024u * 1024u;

// Editor text holding a character that a pattern file cannot store.
// Kind Unstorable; Info().Line is the 0-based line of the editor text.
class PatternFileError : public Error {
public:
    // LineText is the line holding the character, as UTF-8 (for the message).
    PatternFileError(std::string fileName, std::size_t line, char32_t codePoint,
                     std::string lineText = {});
    // The file being saved; empty when no file was involved.
    const std::string& FileName() const noexcept { return fileName_; }
    // 1-based line of the editor text.
    std::size_t Line() const noexcept { return line_; }
    char32_t CodePoint() const noexcept { return codePoint_; }

private:
    std::string fileName_;
    std::size_t line_;
    char32_t codePoint_;
};

// A file with a stray zero byte is still text (one typed into the editor is saved as a
// zero byte); one whose zero bytes pass these is taken for a picture, a program or UTF-16.
inline constexpr std::size_t kBinaryZeroRun = 4;     // this many zero bytes in a row
inline constexpr std::size_t kBinaryZeroShare = 32;  // more than 1 byte in this many zero...
inline constexpr std::size_t kStrayZeroBytes = 3;    // ...and more zero bytes than this

// Whether bytes are no pattern text: they start with a UTF-16 or UTF-32 byte-order mark,
// hold a run of kBinaryZeroRun zero bytes, or hold more than kStrayZeroBytes zero bytes
// that are more than 1 in kBinaryZeroShare of them.
bool LooksBinary(std::string_view bytes);

// The 0-based line of editor text (lines split at u'\n') holding the first byte that is no
// CP932 character (an escape U+DC00+byte, a lone low surrogate); -1 when there is none.
int FirstUndecodableLine(std::u16string_view text);

// The 0-based line of editor text (lines split at u'\n') holding the first zero character
// (a zero byte of the file); -1 when there is none.
int ZeroCharacterLine(std::u16string_view text);

// File bytes to editor text: decodes CP932 without loss, zero bytes and what follows
// them included (the editor holds them, so a save writes them back), and turns CR LF,
// a lone CR and a lone LF each into one u'\n'.
std::u16string PatternTextFromBytes(std::string_view bytes);

// Editor text to file bytes: CP932, each u'\n' written as CR LF (so a final CR LF
// only when the text ends with a line break). Throws PatternFileError (no file
// name) for the first character CP932 cannot store.
std::string PatternTextToBytes(std::u16string_view text);

// Reads a pattern file as editor text. Throws FileError naming the file when it
// is missing, unreadable or larger than MaxPatternFileSize.
std::u16string LoadPatternFile(const std::string& path);

// Saves editor text to path through SaveFile. The text is encoded first, so an
// unstorable character (PatternFileError with file and line) or a write failure
// (FileError) leaves the file on disk as it was.
void SavePatternFile(const std::string& path, std::u16string_view text);

}  // namespace blinkcheck
