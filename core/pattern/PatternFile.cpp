#include "PatternFile.h"

#include <utility>

#include "SafeFile.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

ErrorInfo UnstorableInfo(std::string FileName, std::size_t Line, char32_t CodePoint,
                         std::string LineText)
{
    ErrorInfo Info;
    Info.LineText = std::move(LineText);
    Info.Kind = ErrorKind::Unstorable;
    Info.File = std::move(FileName);
    Info.Line = static_cast<int>(Line) - 1;
    Info.Value = static_cast<std::int64_t>(CodePoint);
    return Info;
}

}  // namespace

PatternFileError::PatternFileError(std::string FileName, std::size_t Line, char32_t CodePoint,
                                   std::string LineText)
    : Error(UnstorableInfo(FileName, Line, CodePoint, std::move(LineText))),
      FileName_(std::move(FileName)),
      Line_(Line),
      CodePoint_(CodePoint)
{
}

std::u16string PatternTextFromBytes(std::string_view Bytes)
{
    // CR and LF are never part of a double-byte character, so the breaks are
    // safe to find after decoding.
    const std::u16string Decoded = DecodeCp932(Bytes);
    std::u16string Text;
    Text.reserve(Decoded.size());
    for (std::size_t I = 0; I < Decoded.size(); ++I) {
        const char16_t C = Decoded[I];
        if (C == u'\r') {
            Text.push_back(u'\n');
            if (I + 1 < Decoded.size() && Decoded[I + 1] == u'\n') ++I;
        } else {
            Text.push_back(C);
        }
    }
    return Text;
}

std::string PatternTextToBytes(std::u16string_view Text)
{
    std::string Bytes;
    Bytes.reserve(Text.size() + Text.size() / 8);
    std::size_t Line = 1;
    std::size_t Start = 0;
    for (;;) {
        const std::size_t End = Text.find(u'\n', Start);
        const std::u16string_view Row = Text.substr(
            Start, End == std::u16string_view::npos ? std::u16string_view::npos : End - Start);
        try {
            Bytes += EncodeCp932(Row);
        } catch (const EncodeError& E) {
            throw PatternFileError({}, Line, E.codePoint(), Utf16ToUtf8(Row));
        }
        if (End == std::u16string_view::npos) break;
        Bytes += "\r\n";
        Start = End + 1;
        ++Line;
    }
    return Bytes;
}

std::u16string LoadPatternFile(const std::string& Path)
{
    return PatternTextFromBytes(ReadFileBytes(Path, MaxPatternFileSize));
}

void SavePatternFile(const std::string& Path, std::u16string_view Text)
{
    std::string Bytes;
    try {
        Bytes = PatternTextToBytes(Text);
    } catch (const PatternFileError& E) {
        throw PatternFileError(Path, E.line(), E.codePoint(), E.Info().LineText);
    }
    SaveFile(Path, Bytes);
}

}  // namespace blinkcheck
