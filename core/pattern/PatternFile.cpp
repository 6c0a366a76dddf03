#include "PatternFile.h"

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

PatternFileError::PatternFileError(std::string fileName, std::size_t line, char32_t codePoint,
                                   std::string lineText)
    : Error(UnstorableInfo(fileName, line, codePoint, std::move(lineText))),
      fileName_(std::move(fileName)),
      line_(line),
      codePoint_(codePoint)
{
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
        const std::size_t end = text.find(u'\n', start);
        const std::u16string_view row = text.substr(
            start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        try {
            bytes += EncodeCp932(row);
        } catch (const EncodeError& e) {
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
