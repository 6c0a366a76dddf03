#include "Errors.h"

#include <cstring>
#include <utility>

namespace blinkcheck {

namespace {

const char* KindName(ErrorKind Kind)
{
    switch (Kind) {
    case ErrorKind::LampDigit: return "LampDigit";
    case ErrorKind::NumberTooLarge: return "NumberTooLarge";
    case ErrorKind::TooManySteps: return "TooManySteps";
    case ErrorKind::Unstorable: return "Unstorable";
    case ErrorKind::FileRead: return "FileRead";
    case ErrorKind::FileWrite: return "FileWrite";
    case ErrorKind::ExportEmpty: return "ExportEmpty";
    case ErrorKind::ExportNoLamps: return "ExportNoLamps";
    case ErrorKind::ExportTooLong: return "ExportTooLong";
    case ErrorKind::ExportFailed: return "ExportFailed";
    case ErrorKind::ChartTooLong: return "ChartTooLong";
    case ErrorKind::ExportTooLarge: return "ExportTooLarge";
    case ErrorKind::ExportNoMemory: return "ExportNoMemory";
    case ErrorKind::ZeroByte: return "ZeroByte";
    }
    return "Error";
}

const char* ProblemName(FileProblem Problem)
{
    switch (Problem) {
    case FileProblem::System: return "system error";
    case FileProblem::Directory: return "a folder";
    case FileProblem::CharDevice: return "a character device";
    case FileProblem::BlockDevice: return "a block device";
    case FileProblem::NamedPipe: return "a named pipe";
    case FileProblem::Socket: return "a socket";
    case FileProblem::NotRegular: return "not a regular file";
    case FileProblem::TooLarge: return "too large";
    case FileProblem::ReadOnly: return "marked read-only";
    case FileProblem::ForeignLink: return "another user's link in a shared folder";
    case FileProblem::ForeignFile: return "another user's file in a shared folder";
    case FileProblem::Link: return "a symbolic link";
    case FileProblem::Locked: return "locked by another program";
    }
    return "?";
}

}  // namespace

std::string DescribeError(const ErrorInfo& Info)
{
    std::string S = KindName(Info.Kind);
    if (!Info.File.empty()) S += ": \"" + Info.File + "\"";
    if (Info.Line >= 0) S += ": line index " + std::to_string(Info.Line);
    if (Info.Kind == ErrorKind::FileRead || Info.Kind == ErrorKind::FileWrite) {
        S += ": ";
        S += Info.Problem == FileProblem::System ? std::strerror(Info.Errno)
                                                 : ProblemName(Info.Problem);
    }
    if (Info.Bound != ExportBound::None)
        S += ": bound " + std::to_string(static_cast<int>(Info.Bound));
    if (!Info.Text.empty()) S += ": " + Info.Text;
    if (Info.Value != 0) S += ": value " + std::to_string(Info.Value);
    if (Info.Limit != 0) S += ": limit " + std::to_string(Info.Limit);
    if (!Info.LineText.empty()) S += ": \"" + Info.LineText + "\"";
    return S;
}

ErrorInfo FileErrorInfo(ErrorKind Kind, std::string File, FileProblem Problem, int Errno,
                        std::int64_t Limit)
{
    ErrorInfo Info;
    Info.Kind = Kind;
    Info.File = std::move(File);
    Info.Problem = Problem;
    Info.Errno = Errno;
    Info.Limit = Limit;
    return Info;
}

ErrorInfo TooLargeInfo(ExportBound Bound, std::int64_t Value, std::int64_t Limit)
{
    ErrorInfo Info;
    Info.Kind = ErrorKind::ExportTooLarge;
    Info.Bound = Bound;
    Info.Value = Value;
    Info.Limit = Limit;
    return Info;
}

}  // namespace blinkcheck
