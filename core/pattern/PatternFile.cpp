/*
 * Converts pattern text between CP932 file bytes and the editor's UTF-16, and tells whether bytes
 * or text look unlike a pattern. Loading reads the bytes under a size limit, decodes them and
 * folds each kind of line break into u'\n'; saving goes the other way, encoding row by row before
 * SaveFile gets the result. The functions share no state, and the kind of break a file had is not
 * kept: a lone LF comes back as CR LF.
 */
#include "PatternFile.h"

#include <algorithm>
#include <utility>

#include "SafeFile.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

ErrorInfo UnstorableInfo(std::string fileName, std::size_t line, char32_t codePoint,
                         std::string lineText)
{
    ErrorInfo info;
    info.lineText = std::move(lineText);
    info.kind = ErrorKind::Unstorable;
    info.file = std::move(fileName);
    info.line = static_cast<int>(line) - 1;
    info.value = static_cast<std::int64_t>(codePoint);
    return info;
}

}  // namespace

// The base is initialized first, so it must get a copy of fileName; moving it there would leave
// fileName_ empty.
PatternFileError::PatternFileError(std::string fileName, std::size_t line, char32_t codePoint,
                                   std::string lineText)
    : Error(UnstorableInfo(fileName, line, codePoint, std::move(lineText))),
      fileName_(std::move(fileName)),
      line_(line),
      codePoint_(codePoint)
{
}

bool LooksBinary(std::string_view bytes)
{
    // The lengths are given because the UTF-32 mark begins with zero bytes, where a plain literal
    // would end. The little-endian UTF-32 mark starts with FF FE, so the first entry catches it
    // too.
    static constexpr std::string_view kMarks[] = {std::string_view("\xFF\xFE", 2),
                                                  std::string_view("\xFE\xFF", 2),
                                                  std::string_view("\x00\x00\xFE\xFF", 4)};
    for (const std::string_view mark : kMarks) {
        if (bytes.starts_with(mark)) return true;
    }
    std::size_t zeros = 0;
    std::size_t run = 0;
    for (const char c : bytes) {
        if (c != '\0') {
            run = 0;
            continue;
        }
        ++zeros;
        if (++run >= kBinaryZeroRun) return true;
    }
    // Both limits must be passed: 4 scattered zeros in 127 bytes count as binary (128 > 127), in
    // 128 bytes they do not.
    return zeros > kStrayZeroBytes && zeros * kBinaryZeroShare > bytes.size();
}

int FirstUndecodableLine(std::u16string_view text)
{
    int line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\n') {
            ++line;
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            ++i;  // a character beyond the BMP: a surrogate pair, not an escape
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return line;
        }
    }
    return -1;
}

int ZeroCharacterLine(std::u16string_view text)
{
    const std::size_t zero = text.find(u'\0');
    if (zero == std::u16string_view::npos) return -1;
    return static_cast<int>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(zero), u'\n'));
}

std::u16string PatternTextFromBytes(std::string_view bytes)
{
    // CR and LF are never part of a double-byte character, so the breaks are
    // safe to find after decoding.
    const std::u16string decoded = DecodeCp932(bytes);
    std::u16string text;
    text.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const char16_t c = decoded[i];
        if (c == u'\r') {
            text.push_back(u'\n');
            if (i + 1 < decoded.size() && decoded[i + 1] == u'\n') ++i;
        } else {
            text.push_back(c);
        }
    }
    return text;
}

std::string PatternTextToBytes(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 8);
    std::size_t line = 1;
    std::size_t start = 0;
    for (;;) {
        // A text ending in u'\n' leaves an empty last row: "a\n" gives "a", CR LF, then nothing,
        // and the loop ends.
        const std::size_t end = text.find(u'\n', start);
        const std::u16string_view row = text.substr(
            start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        try {
            bytes += EncodeCp932(row);
        } catch (const EncodeError& e) {
            // The file name is unknown here and stays empty; SavePatternFile catches this and
            // throws it again with the path.
            throw PatternFileError({}, line, e.CodePoint(), Utf16ToUtf8(row));
        }
        if (end == std::u16string_view::npos) break;
        bytes += "\r\n";
        start = end + 1;
        ++line;
    }
    return bytes;
}

std::u16string LoadPatternFile(const std::string& path)
{
    return PatternTextFromBytes(ReadFileBytes(path, kMaxPatternFileSize));
}

void SavePatternFile(const std::string& path, std::u16string_view text)
{
    std::string bytes;
    try {
        bytes = PatternTextToBytes(text);
    } catch (const PatternFileError& e) {
        throw PatternFileError(path, e.Line(), e.CodePoint(), e.Info().lineText);
    }
    SaveFile(path, bytes);
}

}  // namespace blinkcheck
