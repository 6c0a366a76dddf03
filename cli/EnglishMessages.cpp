/*
 * Turns the records that describe errors and findings into English sentences for the command line.
 * ErrorProblem picks the wording by the error's kind and leaves file reasons, size bounds and
 * units to small helpers; EnglishErrorMessage puts the line number in front where the kind belongs
 * to a pattern. EnglishFindingMessage does the same work for findings, whose number fields change
 * meaning with the kind. The functions build and return strings, print nothing and share no state,
 * so the caller chooses the stream and adds the program and file name.
 */
#include "EnglishMessages.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// Control characters are escaped, but a quotation mark inside text stays as it is, so the result
// is meant for reading and not for parsing back.
std::string Quoted(const std::string& text)
{
    // The count and character form of the constructor: one quotation mark to start with.
    std::string out(1, '"');
    out += EscapeControls(text);
    out += '"';
    return out;
}

// Puts the offending line after the problem, so the reader sees what was read as well as where.
// Used for the kinds whose info carries the line's text.
std::string WithLineText(const ErrorInfo& info, const std::string& problem)
{
    return problem + ": " + Quoted(info.lineText);
}

// Pads to at least four hexadecimal digits and lets longer values grow: 0xE9 gives "U+00E9" and
// 0x1F600 gives "U+1F600".
std::string CodePoint(std::int64_t value)
{
    // A Unicode code point needs at most six digits, so 16 bytes leave room; snprintf would cut a
    // larger value short instead of writing past the end.
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04llX", static_cast<unsigned long long>(value));
    return buf;
}

// Decides which kinds EnglishErrorMessage prefixes with "line N: ". A kind left out here is worded
// without its line even when info.line is set, so a new error about a pattern's text has to be
// added to the list.
bool IsPatternKind(ErrorKind kind)
{
    return kind == ErrorKind::LampDigit || kind == ErrorKind::NumberTooLarge ||
           kind == ErrorKind::TooManySteps || kind == ErrorKind::Unstorable ||
           kind == ErrorKind::ZeroByte || kind == ErrorKind::NotWholeItems ||
           kind == ErrorKind::LiteralUnwritable;
}

// Milliseconds as seconds, to the millisecond where they are not whole: "600 s", "0.25 s".
std::string Seconds(std::int64_t milliseconds)
{
    std::string text = std::to_string(milliseconds / 1000);
    if (const std::int64_t rest = milliseconds % 1000; rest != 0) {
        // Adding 1000 keeps the leading zeros that to_string would drop: a rest of 50 becomes
        // "1050", then "050", and with its trailing zero removed "05", so 1050 ms reads "1.05 s".
        // The rest is not zero here, so the loop that strips zeros stops at a digit before the
        // string is empty.
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

// Gives the part of a file message after the colon. errorNumber is read only for System and limit
// only for TooLarge; the other problems need nothing but their kind.
std::string FileReason(const ErrorInfo& info)
{
    switch (info.problem) {
        case FileProblem::System:
            // The text is copied into the returned string at once, because a later strerror call
            // may reuse the buffer behind the pointer.
            return std::strerror(info.errorNumber);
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
            const std::int64_t miB = 1024 * 1024;
            // A limit of whole mebibytes is shown in MiB and anything else in exact bytes:
            // 16777216 reads "16 MiB", while 1500000 reads "1500000 bytes". Dividing without this
            // test would round the limit down.
            return "the file is larger than " + (info.limit >= miB && info.limit % miB == 0
                                                     ? std::to_string(info.limit / miB) + " MiB"
                                                     : std::to_string(info.limit) + " bytes");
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
    // Reached by a value that has no case above. With no default in the switch, a compiler can
    // warn when an enumerator is left out.
    return "unknown problem";
}

std::string Pixels(std::int64_t count)
{
    return std::to_string(count) + " pixels";
}

// Rounds up, so that a need just over a limit of whole mebibytes does not read as equal to it:
// 1048576 bytes give "1 MiB" and 1048577 give "2 MiB".
std::string Mebibytes(std::int64_t bytes)
{
    const std::int64_t miB = 1024 * 1024;
    return std::to_string((bytes + miB - 1) / miB) + " MiB";
}

// Words an output over one of the size bounds. info.value is the size the output would have and
// info.limit the bound; their unit follows info.bound: pixels along a side, pixels in a whole
// picture, or bytes of memory.
std::string TooLargeProblem(const ErrorInfo& info)
{
    // The three formats differ only in name and limit, so they share one sentence. The lambda
    // refers to info and is called only before this function returns.
    const auto side = [&](const char* format) {
        return "a side of " + Pixels(info.value) + " is over the " + format + " limit of " +
               Pixels(info.limit) + " a side";
    };
    switch (info.bound) {
        case ExportBound::GifSide:
            return side("GIF");
        case ExportBound::WebpSide:
            return side("WebP");
        case ExportBound::PngSide:
            return side("PNG");
        case ExportBound::FramePixels:
            return "a frame of " + Pixels(info.value) + " is over the limit of " +
                   Pixels(info.limit) + " a frame (use fewer --lamps or a smaller --scale)";
        case ExportBound::ChartPixels:
            return "a chart picture of " + Pixels(info.value) + " is over the limit of " +
                   Pixels(info.limit) + " (use a larger --width, or SVG)";
        case ExportBound::WebpMemory:
            return "the WebP would need about " + Mebibytes(info.value) +
                   " of memory, over the limit of " + Mebibytes(info.limit) +
                   " (use fewer --cycles, a smaller frame, or GIF, which has no such limit)";
        // Without a named bound there are no numbers to quote, so the general sentence at the end
        // is used.
        case ExportBound::None:
            break;
    }
    return "the output would be too large";
}

// Bit 0 stands for circuit 1 and bit 7 for circuit 8; higher bits are ignored. 5 (binary 101)
// gives "circuits 1 and 3", and 11 (binary 1011) gives "circuits 1, 2 and 4". With none of the
// eight bits set the result is "circuits " with no number, so pass at least one.
std::string CircuitList(std::int64_t bits)
{
    std::vector<std::string> numbers;
    for (int c = 0; c < 8; ++c) {
        if ((bits >> c) & 1) numbers.push_back(std::to_string(c + 1));
    }
    std::string out = numbers.size() == 1 ? "circuit " : "circuits ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Only the last number is joined with " and "; the ones between take a comma.
        if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
        out += numbers[i];
    }
    return out;
}

std::string Lines(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// "the 1 line after it ... is never played", "the 2 lines ... are".
std::string NeverPlayed(std::int64_t count, std::string_view where)
{
    // where is put straight after "it", so it must be empty or start with its own space, as " up
    // to the next title" does. The verb follows the count.
    return "the " + Lines(count) + " after it" + std::string(where) +
           (count == 1 ? " is" : " are") + " never played";
}

// A step's eight bits as a binary literal, circuit 8 first.
std::string StepBits(std::int64_t value)
{
    std::string bits;
    // Writes all eight digits, so leading zeros show which circuits are off: 5 gives "00000101B".
    // Bits above the eighth are dropped, so 300 (256 + 44) gives "00101100B".
    for (int c = 7; c >= 0; --c) bits += ((value >> c) & 1) != 0 ? '1' : '0';
    return bits + "B";
}

}  // namespace

// Works byte by byte. Line feeds and carriage returns are escaped too, so outside text cannot
// break a message into several lines; bytes from 0x80 up pass unchanged, which keeps UTF-8
// characters whole.
std::string EscapeControls(std::string_view text)
{
    std::string out;
    // Enough when nothing is escaped; each escape turns one byte into four, and the string then
    // grows by itself.
    out.reserve(text.size());
    for (const char c : text) {
        // Where plain char is signed, bytes from 0x80 up are negative and would pass the "below
        // 0x20" test; the cast keeps them out of the escapes.
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            // The high four bits first, then the low four: 0x1B gives '1' and 'B'.
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// One case for each kind worded here. Which of text, lineText, value and limit are used, and what
// they mean, depends on the kind, so whoever fills an ErrorInfo must match the case. File names
// and quoted texts go through Quoted.
std::string ErrorProblem(const ErrorInfo& info)
{
    switch (info.kind) {
        case ErrorKind::LampDigit:
            return WithLineText(info, "the character after \"*\" must be a digit (the lamp count)");
        case ErrorKind::NumberTooLarge:
            return WithLineText(info,
                                "the number " + Quoted(info.text) + " does not fit in 32 bits");
        case ErrorKind::TooManySteps:
            return WithLineText(info, "the pattern would expand to more than " +
                                          std::to_string(info.limit) + " steps");
        case ErrorKind::Unstorable: {
            const std::string problem = "the character " + CodePoint(info.value) +
                                        " cannot be stored in a Shift-JIS (CP932) file";
            // This kind can come without a line text; the quotation is then left out, so that the
            // message does not end in an empty pair of quotes.
            return info.lineText.empty() ? problem : WithLineText(info, problem);
        }
        case ErrorKind::FileRead:
            return "cannot read " + Quoted(info.file) + ": " + FileReason(info);
        case ErrorKind::FileWrite:
            return "cannot write " + Quoted(info.file) + ": " + FileReason(info);
        case ErrorKind::ExportEmpty:
            return "the pattern has no steps";
        case ErrorKind::ExportNoLamps:
            return "the pattern has no lamps (lamp count 0)";
        case ErrorKind::ExportTooLong:
            // Both times are in milliseconds: a value of 600250 against a limit of 600000 reads
            // "600.25 s, longer than the limit of 600 s".
            return "one cycle would last " + Seconds(info.value) + ", longer than the limit of " +
                   Seconds(info.limit);
        case ErrorKind::ExportFailed:
            return "export failed: " + info.text;
        case ErrorKind::ChartTooLong:
            return "a chart shows at most " + std::to_string(info.limit) + " steps, not " +
                   std::to_string(info.value);
        case ErrorKind::ExportTooLarge:
            return TooLargeProblem(info);
        case ErrorKind::ExportTotalCap:
            return "the files total " + std::to_string(info.value) + " bytes, at the cap of " +
                   std::to_string(info.limit) + " bytes (--max-total-mb)";
        case ErrorKind::ExportNoMemory:
            return "not enough memory to encode the " + info.text;
        case ErrorKind::ZeroByte:
            return "a zero byte (NUL) is in this line; it is read as a control character and "
                   "the lines after it are read too";
        case ErrorKind::StepOutOfRange:
            // value is printed as it stands, so it must already count from 1, and limit is the
            // number of steps. A limit of 0 gets its own words, because "steps 1..0" would make no
            // sense. Circuits below follow the same rule.
            return "step " + std::to_string(info.value) + " is out of range: the pattern has " +
                   (info.limit == 0 ? std::string("no steps")
                                    : "steps 1.." + std::to_string(info.limit));
        case ErrorKind::CircuitOutOfRange:
            return "circuit " + std::to_string(info.value) + " is out of range: the pattern has " +
                   (info.limit == 0 ? std::string("no circuits")
                                    : "circuits 1.." + std::to_string(info.limit));
        case ErrorKind::NotWholeItems:
            return WithLineText(info,
                                "the lines from here do not hold whole steps and LOOP blocks "
                                "of one block");
        case ErrorKind::LiteralUnwritable:
            return WithLineText(info, "the number cannot be rewritten as " +
                                          std::to_string(info.value) + " in its notation");
    }
    // Kinds without a case above take their wording from DescribeError.
    return DescribeError(info);
}

// Each noun agrees with its own count: 1 and 34 give "1 circuit, 34 steps".
std::string ChartCounts(int circuits, std::size_t steps)
{
    return std::to_string(circuits) + (circuits == 1 ? " circuit, " : " circuits, ") +
           std::to_string(steps) + (steps == 1 ? " step" : " steps");
}

std::string NoBodyWarning()
{
    return "the title is the last line; the pattern has no body";
}

std::string NoStepsWarning(const std::string& title)
{
    return "the pattern " + Quoted(title) + " has no steps; it plays nothing";
}

// The warnings are counted in the sentence even when there are none: "6 patterns, 3 with errors, 0
// warnings".
std::string CheckSummary(const CheckTally& tally)
{
    std::string text = std::to_string(tally.patterns) +
                       (tally.patterns == 1 ? " pattern, " : " patterns, ") +
                       std::to_string(tally.failing) + " with errors, " +
                       std::to_string(tally.warnings) +
                       (tally.warnings == 1 ? " warning" : " warnings");
    return text;
}

// The file count and the count of patterns left take singular or plural separately, the second
// with its verb: "1 file", "1 pattern is", "2 patterns are". Bytes and cap are written out in
// full, so a total just past the cap can be told from it.
std::string TotalCapMessage(std::int64_t files, std::int64_t bytes, std::int64_t cap,
                            std::int64_t left)
{
    return "stopped after " + std::to_string(files) + " file" + (files == 1 ? "" : "s") +
           ": they total " + std::to_string(bytes) + " bytes, at the cap of " +
           std::to_string(cap) + " bytes (--max-total-mb); " + std::to_string(left) + " pattern" +
           (left == 1 ? " is" : "s are") + " not exported (--max-total-mb 0 lifts the cap)";
}

std::string EnglishErrorMessage(const ErrorInfo& info)
{
    if (IsPatternKind(info.kind) && info.line >= 0) {
        return "line " + std::to_string(info.line + 1) + ": " + ErrorProblem(info);
    }
    return ErrorProblem(info);
}

// Other names come back unchanged, control characters included, so callers that print the result
// pass it through EscapeControls.
std::string ShownFileName(const std::string& file)
{
    return file == "-" ? "<stdin>" : file;
}

// Finding holds three general numbers, value, detail and limit, and each case below gives them its
// own meaning; a change to how a kind is filled must be matched here.
std::string EnglishFindingMessage(const Finding& f)
{
    // The finding's text is in the pattern file's CP932 encoding, and messages are UTF-8.
    const std::string text = Cp932ToUtf8(f.text);
    const std::string quoted = "\"" + text + "\"";
    switch (f.kind) {
        case FindingKind::IndentedTitle:
            if (f.value < 0) {
                return quoted +
                       " is not a title: the \"*\" of a title must be the first character of "
                       "the line. It is not listed, and nothing plays its lines";
            }
            return quoted +
                   " is not a title: the \"*\" of a title must be the first character of the "
                   "line. It ends the pattern of line " +
                   std::to_string(f.value + 1) + " here" +
                   (f.detail > 0 ? ", and " + NeverPlayed(f.detail, "") : "") +
                   "; it is not listed";
        case FindingKind::FullWidth:
            return quoted +
                   " holds full-width characters, which are not read as digits, letters or "
                   "signs; write them half-width";
        case FindingKind::SuffixMismatch:
            // detail 1 marks a LOOP count. It is tested first because the sentences below speak of
            // a step and show its bits, which a count does not have.
            if (f.detail == 1) {
                return "the LOOP count " + quoted + " is read as " + std::to_string(f.value) +
                       ": after a space the B and H suffixes are not read";
            }
            // limit holds the suffix letter itself as a character code, not a bound. Any value
            // other than 'B' or 'H' falls to the last sentence, about text left over after the
            // number.
            if (f.limit == 'B') {
                return quoted +
                       ": the digits before B are not all 0 or 1, so the line is read "
                       "as the decimal number " +
                       std::to_string(f.value) + " (step " + StepBits(f.value) + ")";
            }
            if (f.limit == 'H') {
                return quoted +
                       ": the digits before H are not all hexadecimal, so the line is "
                       "read as the decimal number " +
                       std::to_string(f.value) + " (step " + StepBits(f.value) + ")";
            }
            return quoted + " is read as the number " + std::to_string(f.value) + " (step " +
                   StepBits(f.value) + "); the text after it is not read";
        case FindingKind::HexLeadingLetter:
            // The advice puts a zero before the text as found, so "FFH" leads to "write 0FFH".
            return quoted +
                   " is passed over: a hexadecimal number with H must start with a digit "
                   "(write 0" +
                   text + ")";
        case FindingKind::CircuitBeyondTitle:
            // value is a bit mask of circuits, limit the title's circuit count: 48 (binary 110000)
            // with 4 gives "circuits 5 and 6, but the title has 4 circuits".
            return quoted + " lights " + CircuitList(f.value) + ", but the title has " +
                   std::to_string(f.limit) + (f.limit == 1 ? " circuit" : " circuits") +
                   "; they never show";
        case FindingKind::EndWithoutLoop:
            // detail counts the lines left after END; at 0 the sentence about them is dropped.
            if (f.detail > 0) {
                return "END closes no LOOP: the pattern ends here, and " +
                       NeverPlayed(f.detail, " up to the next title");
            }
            return "END closes no LOOP: the pattern ends here";
        case FindingKind::LoopWithoutEnd:
            return "LOOP has no END: its block runs to the end of the pattern";
        case FindingKind::LoopCount:
            // limit 1 means that the count was read, as value, and keeps the block from playing;
            // otherwise it could not be read and the block plays once. The text follows LOOP
            // directly, so any space between them has to be part of it.
            if (f.limit == 1) {
                return "\"LOOP" + text + "\" repeats its block " + std::to_string(f.value) +
                       " times: the block is never played";
            }
            return "the LOOP count " + quoted +
                   " cannot be read, so the block is played once "
                   "(only spaces may stand between LOOP and the count)";
        case FindingKind::ZeroCircuits:
            return "the title has 0 circuits: nothing lights, and the pattern cannot be exported";
        case FindingKind::NineCircuits:
            return "the title has 9 circuits, but a step holds 8 bits: circuit 9 never lights";
        case FindingKind::IgnoredLine:
            return quoted +
                   " is read as nothing: it is no step, LOOP, END or title (a comment starts "
                   "with \";\")";
        case FindingKind::FlashRate:
            // Two speeds appear here: detail is the one the rate in value was found at, and limit
            // the one from which the rate is down to 3 or fewer.
            return "at speed " + std::to_string(f.detail) + " a circuit turns on up to " +
                   std::to_string(f.value) +
                   " times a second, more than the 3 flashes a second of WCAG 2.3.1; at speed " +
                   std::to_string(f.limit) + " or slower it is 3 or fewer";
    }
    // A kind with no case above still shows its text.
    return quoted;
}

}  // namespace blinkcheck
