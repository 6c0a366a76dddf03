/*
 * Builds ErrorInfo values and flattens them into one technical line. The three builders at the end
 * set the fields their kind needs and leave the rest at their defaults; DescribeError relies on
 * those defaults to tell which parts to print. The Error constructor passes its info through
 * DescribeError to get the text of what(), so a change of format here shows in each error class
 * derived from it.
 */
#include "Errors.h"

#include <cstring>
#include <utility>

namespace blinkcheck {

namespace {

const char* KindName(ErrorKind kind)
{
    switch (kind) {
        case ErrorKind::LampDigit:
            return "LampDigit";
        case ErrorKind::NumberTooLarge:
            return "NumberTooLarge";
        case ErrorKind::TooManySteps:
            return "TooManySteps";
        case ErrorKind::Unstorable:
            return "Unstorable";
        case ErrorKind::FileRead:
            return "FileRead";
        case ErrorKind::FileWrite:
            return "FileWrite";
        case ErrorKind::ExportEmpty:
            return "ExportEmpty";
        case ErrorKind::ExportNoLamps:
            return "ExportNoLamps";
        case ErrorKind::ExportTooLong:
            return "ExportTooLong";
        case ErrorKind::ExportFailed:
            return "ExportFailed";
        case ErrorKind::ChartTooLong:
            return "ChartTooLong";
        case ErrorKind::ExportTooLarge:
            return "ExportTooLarge";
        case ErrorKind::ExportNoMemory:
            return "ExportNoMemory";
        case ErrorKind::ExportTotalCap:
            return "ExportTotalCap";
        case ErrorKind::ZeroByte:
            return "ZeroByte";
        case ErrorKind::StepOutOfRange:
            return "StepOutOfRange";
        case ErrorKind::CircuitOutOfRange:
            return "CircuitOutOfRange";
        case ErrorKind::NotWholeItems:
            return "NotWholeItems";
        case ErrorKind::LiteralUnwritable:
            return "LiteralUnwritable";
    }
    // Reached only by a value outside the enumerators. As the switch has no default, compilers can
    // warn when a new kind has no name here.
    return "Error";
}

const char* ProblemName(FileProblem problem)
{
    switch (problem) {
        case FileProblem::System:
            return "system error";
        case FileProblem::Directory:
            return "a folder";
        case FileProblem::CharDevice:
            return "a character device";
        case FileProblem::BlockDevice:
            return "a block device";
        case FileProblem::NamedPipe:
            return "a named pipe";
        case FileProblem::Socket:
            return "a socket";
        case FileProblem::NotRegular:
            return "not a regular file";
        case FileProblem::TooLarge:
            return "too large";
        case FileProblem::ReadOnly:
            return "marked read-only";
        case FileProblem::ForeignLink:
            return "another user's link in a shared folder";
        case FileProblem::ForeignFile:
            return "another user's file in a shared folder";
        case FileProblem::Link:
            return "a symbolic link";
        case FileProblem::Locked:
            return "locked by another program";
    }
    return "?";
}

}  // namespace

// Joins the parts that are set with ": ", in a fixed order. TooLargeInfo(ExportBound::GifSide,
// 70000, 65535), for example, gives "ExportTooLarge: bound 1: value 70000: limit 65535".
std::string DescribeError(const ErrorInfo& info)
{
    std::string s = KindName(info.kind);
    if (!info.file.empty()) s += ": \"" + info.file + "\"";
    if (info.line >= 0) s += ": line index " + std::to_string(info.line);
    // The kind has to be tested because problem defaults to System: without the test, a pattern
    // error would gain a meaningless system error text.
    if (info.kind == ErrorKind::FileRead || info.kind == ErrorKind::FileWrite) {
        s += ": ";
        s += info.problem == FileProblem::System ? std::strerror(info.errorNumber)
                                                 : ProblemName(info.problem);
    }
    // The bound appears as its enumerator's number, so reordering ExportBound changes this text.
    if (info.bound != ExportBound::None)
        s += ": bound " + std::to_string(static_cast<int>(info.bound));
    if (!info.text.empty()) s += ": " + info.text;
    // Zero counts as not set for value and limit, so a real 0 is not printed either.
    if (info.value != 0) s += ": value " + std::to_string(info.value);
    if (info.limit != 0) s += ": limit " + std::to_string(info.limit);
    if (!info.lineText.empty()) s += ": \"" + info.lineText + "\"";
    return s;
}

// errorNumber is read only when problem is System, and limit matters for TooLarge. The line stays
// -1, so the description has no line part.
ErrorInfo FileErrorInfo(ErrorKind kind, std::string file, FileProblem problem, int errorNumber,
                        std::int64_t limit)
{
    ErrorInfo info;
    info.kind = kind;
    info.file = std::move(file);
    info.problem = problem;
    info.errorNumber = errorNumber;
    info.limit = limit;
    return info;
}

ErrorInfo TooLargeInfo(ExportBound bound, std::int64_t value, std::int64_t limit)
{
    ErrorInfo info;
    info.kind = ErrorKind::ExportTooLarge;
    info.bound = bound;
    info.value = value;
    info.limit = limit;
    return info;
}

// Takes the 0-based index, to which ErrorMessage adds 1. The line's text is left empty, so
// messages give only its position.
ErrorInfo ZeroByteInfo(int line)
{
    ErrorInfo info;
    info.kind = ErrorKind::ZeroByte;
    info.line = line;
    return info;
}

}  // namespace blinkcheck
