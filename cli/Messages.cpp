/*
 * Turns an ErrorInfo into the English text shown at the command line, and words a few notices from
 * plain counts and titles. ErrorMessage is the outer step: it decides on a line number prefix and
 * leaves the sentence to ErrorProblem, which chooses by Kind and asks FileReason or
 * TooLargeProblem where a second choice, by Problem or Bound, is needed. Line texts, titles and
 * the file names in those sentences go through Quoted, and so through EscapeControls. The
 * functions return strings and share no state.
 */
#include "Messages.h"

#include <cstdio>
#include <cstring>

namespace blinkcheck {

namespace {

std::string Quoted(const std::string& Text)
{
    std::string Out(1, '"');
    Out += EscapeControls(Text);
    Out += '"';
    return Out;
}

// An empty LineText would leave a dangling pair of quotes at the end, so a caller whose error may
// lack a line has to test for that first, as the Unstorable case does.
std::string WithLineText(const ErrorInfo& Info, const std::string& Problem)
{
    return Problem + ": " + Quoted(Info.LineText);
}

// Pads to at least four hex digits and lets longer values grow: 0xE9 gives "U+00E9", 0x1F600 gives
// "U+1F600". The cast matches the argument to %llX, which needs an unsigned long long.
std::string CodePoint(std::int64_t Value)
{
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "U+%04llX", static_cast<unsigned long long>(Value));
    return Buf;
}

// The kinds whose message may begin with a line number. A new kind that points at a line of the
// pattern text must be added here, or ErrorMessage drops its line.
bool IsPatternKind(ErrorKind Kind)
{
    return Kind == ErrorKind::LampDigit || Kind == ErrorKind::NumberTooLarge ||
           Kind == ErrorKind::TooManySteps || Kind == ErrorKind::Unstorable ||
           Kind == ErrorKind::ZeroByte;
}

// Milliseconds as seconds, to the millisecond where they are not whole: "600 s", "0.25 s".
std::string Seconds(std::int64_t Milliseconds)
{
    std::string Text = std::to_string(Milliseconds / 1000);
    if (const std::int64_t Rest = Milliseconds % 1000; Rest != 0) {
        // Adding 1000 and cutting the first digit keeps leading zeros: 1005 ms has Rest 5, "1005"
        // becomes "005", and the result is "1.005 s". The loop below stops in time because a Rest
        // from 1 to 999 has a digit other than zero. Milliseconds must not be negative.
        std::string Fraction = std::to_string(1000 + Rest).substr(1);
        while (Fraction.back() == '0') Fraction.pop_back();
        Text += "." + Fraction;
    }
    return Text + " s";
}

std::string FileReason(const ErrorInfo& Info)
{
    switch (Info.Problem) {
        case FileProblem::System:
            // The returned std::string copies the text at once, since a later strerror call may
            // overwrite its buffer.
            return std::strerror(Info.Errno);
        case FileProblem::Directory:
            return "it is a folder";
        case FileProblem::CharDevice:
            return "it is a character device";
        case FileProblem::BlockDevice:
            return "it is a block device";
        case FileProblem::NamedPipe:
            return "it is a named pipe";
        case FileProblem::Socket:
            return "it is a socket";
        case FileProblem::NotRegular:
            return "it is not a regular file";
        case FileProblem::TooLarge: {
            const std::int64_t MiB = 1024 * 1024;
            // Uses MiB only when that is exact, so the stated limit is never rounded: 16777216
            // gives "16 MiB", 1500000 gives "1500000 bytes". The >= test keeps a limit of 0, also
            // a multiple of MiB, in bytes.
            return "the file is larger than " + (Info.Limit >= MiB && Info.Limit % MiB == 0
                                                     ? std::to_string(Info.Limit / MiB) + " MiB"
                                                     : std::to_string(Info.Limit) + " bytes");
        }
        case FileProblem::ReadOnly:
            return "the file is marked read-only";
        case FileProblem::ForeignLink:
            return "it is a symbolic link of another user in a shared folder, not followed";
        case FileProblem::ForeignFile:
            return "it belongs to another user and lies in a shared folder, so it is not written";
        case FileProblem::Link:
            return "it is a symbolic link, not followed here";
        case FileProblem::Locked:
            return "another program holds a lock on it; try again later";
    }
    return "unknown problem";
}

std::string Pixels(std::int64_t Count)
{
    return std::to_string(Count) + " pixels";
}

// Rounds up, so a need just over a limit of whole MiB still reads as larger than it: 1048577 bytes
// gives "2 MiB" against a limit of "1 MiB".
std::string Mebibytes(std::int64_t Bytes)
{
    const std::int64_t MiB = 1024 * 1024;
    return std::to_string((Bytes + MiB - 1) / MiB) + " MiB";
}

// Value and Limit share the unit that Bound implies: pixels along a side, pixels in total, or
// bytes for WebpMemory. A wrong Bound would therefore put the wrong unit on the numbers.
std::string TooLargeProblem(const ErrorInfo& Info)
{
    const auto side = [&](const char* Format) {
        return "a side of " + Pixels(Info.Value) + " is over the " + Format + " limit of " +
               Pixels(Info.Limit) + " a side";
    };
    switch (Info.Bound) {
        case ExportBound::GifSide:
            return side("GIF");
        case ExportBound::WebpSide:
            return side("WebP");
        case ExportBound::PngSide:
            return side("PNG");
        case ExportBound::FramePixels:
            return "a frame of " + Pixels(Info.Value) + " is over the limit of " +
                   Pixels(Info.Limit) + " a frame (use fewer --lamps or a smaller --scale)";
        case ExportBound::ChartPixels:
            return "a chart picture of " + Pixels(Info.Value) + " is over the limit of " +
                   Pixels(Info.Limit) + " (use a larger --width, or SVG)";
        case ExportBound::WebpMemory:
            return "the WebP would need about " + Mebibytes(Info.Value) +
                   " of memory, over the limit of " + Mebibytes(Info.Limit) +
                   " (use fewer --cycles, a smaller frame, or GIF, which has no such limit)";
        // Without a bound there is no unit to name, so the general sentence after the switch is
        // used and the numbers are left out.
        case ExportBound::None:
            break;
    }
    return "the output would be too large";
}

}  // namespace

// Keeps a message on one line and stops input text from sending control codes to a terminal: byte
// 0x1B becomes the four characters \x1B, and a newline becomes \x0A. Tabs stay, as do bytes from
// 0x80 up, so UTF-8 sequences come through whole. Backslashes are not doubled, so the result is
// for reading, not for decoding back.
std::string EscapeControls(std::string_view Text)
{
    std::string Out;
    Out.reserve(Text.size());
    for (const char C : Text) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would pass
        // the < 0x20 test and give a negative index into Hex.
        const auto B = static_cast<unsigned char>(C);
        if ((B < 0x20 && B != '\t') || B == 0x7F) {
            static constexpr char Hex[] = "0123456789ABCDEF";
            Out += "\\x";
            Out += Hex[B >> 4];
            Out += Hex[B & 15];
        } else {
            Out += C;
        }
    }
    return Out;
}

std::string ErrorProblem(const ErrorInfo& Info)
{
    switch (Info.Kind) {
        case ErrorKind::LampDigit:
            return WithLineText(Info, "the character after \"*\" must be a digit (the lamp count)");
        case ErrorKind::NumberTooLarge:
            return WithLineText(Info,
                                "the number " + Quoted(Info.Text) + " does not fit in 32 bits");
        case ErrorKind::TooManySteps:
            return WithLineText(Info, "the pattern would expand to more than " +
                                          std::to_string(Info.Limit) + " steps");
        case ErrorKind::Unstorable: {
            const std::string Problem = "the character " + CodePoint(Info.Value) +
                                        " cannot be stored in a Shift-JIS (CP932) file";
            // This error can arise without a line to quote, and then the sentence stands alone.
            return Info.LineText.empty() ? Problem : WithLineText(Info, Problem);
        }
        case ErrorKind::FileRead:
            return "cannot read " + Quoted(Info.File) + ": " + FileReason(Info);
        case ErrorKind::FileWrite:
            return "cannot write " + Quoted(Info.File) + ": " + FileReason(Info);
        case ErrorKind::ExportEmpty:
            return "the pattern has no steps";
        case ErrorKind::ExportNoLamps:
            return "the pattern has no lamps (lamp count 0)";
        case ErrorKind::ExportTooLong:
            return "one cycle would last " + Seconds(Info.Value) + ", longer than the limit of " +
                   Seconds(Info.Limit);
        case ErrorKind::ExportFailed:
            return "export failed: " + Info.Text;
        case ErrorKind::ChartTooLong:
            return "a chart shows at most " + std::to_string(Info.Limit) + " steps, not " +
                   std::to_string(Info.Value);
        case ErrorKind::ExportTooLarge:
            return TooLargeProblem(Info);
        case ErrorKind::ExportNoMemory:
            return "not enough memory to encode the " + Info.Text;
        case ErrorKind::ZeroByte:
            return "a zero byte (NUL) ends the text here; the lines after it are not read";
    }
    // Kinds without a case above, such as StepOutOfRange or ExportTotalCap, get the technical
    // description instead of a sentence.
    return DescribeError(Info);
}

std::string ChartCounts(int Circuits, std::size_t Steps)
{
    return std::to_string(Circuits) + (Circuits == 1 ? " circuit, " : " circuits, ") +
           std::to_string(Steps) + (Steps == 1 ? " step" : " steps");
}

std::string NoBodyWarning()
{
    return "the title is the last line; the pattern has no body";
}

std::string NoStepsWarning(const std::string& Title)
{
    return "the pattern " + Quoted(Title) + " has no steps; it plays nothing";
}

// Each count picks its own singular or plural: Files 3 and Left 1 give "3 files" and "1 pattern
// is". Bytes and Cap are both in bytes, although the option named in the text takes megabytes.
std::string TotalCapMessage(std::int64_t Files, std::int64_t Bytes, std::int64_t Cap,
                            std::int64_t Left)
{
    return "stopped after " + std::to_string(Files) + " file" + (Files == 1 ? "" : "s") +
           ": they total " + std::to_string(Bytes) + " bytes, at the cap of " +
           std::to_string(Cap) + " bytes (--max-total-mb); " + std::to_string(Left) + " pattern" +
           (Left == 1 ? " is" : "s are") + " not exported (--max-total-mb 0 lifts the cap)";
}

std::string ErrorMessage(const ErrorInfo& Info)
{
    if (IsPatternKind(Info.Kind) && Info.Line >= 0) {
        return "line " + std::to_string(Info.Line + 1) + ": " + ErrorProblem(Info);
    }
    return ErrorProblem(Info);
}

// Only the exact name "-" stands for standard input; "./-" is shown as given.
std::string ShownFileName(const std::string& File)
{
    return File == "-" ? "<stdin>" : File;
}

}  // namespace blinkcheck
