#pragma once
// Errors raised by the core. An error is data: what kind of thing went wrong and where
// (ErrorInfo). The core never words a sentence for the user; each front end words every
// kind once (the window in Japanese, the command line in English). what() is a short
// technical description for logs and test failures, not a message for the user.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace blinkcheck {

enum class ErrorKind {
    // In a pattern text. Line and LineText name the line.
    LampDigit,       // the character after "*" is not a digit (the lamp count)
    NumberTooLarge,  // a suffix-"H" literal does not fit in 32 bits; Text is the literal
    TooManySteps,    // the pattern expands beyond Value steps; Line is the LOOP or step line
    Unstorable,      // a character Shift-JIS (CP932) cannot store; Value is its code point;
                     // File is the file being saved, "" when none
    // A file. File names it; problem (and errorNumber) say why.
    FileRead,   // it cannot be read
    FileWrite,  // it cannot be written
    // Exporting a pattern as a picture or chart.
    ExportEmpty,     // the pattern has no steps
    ExportNoLamps,   // the lamp count is 0
    ExportTooLong,   // one cycle would last Value milliseconds, over the limit limit (ms)
    ExportFailed,    // an encoder failed; Text names the format first ("GIF: ...") and how
    ChartTooLong,    // a chart of Value steps, over the limit a chart draws
    ExportTooLarge,  // the output would pass the size limit bound: Value the size asked for,
                     // limit the limit (both in bound's unit); refused before any work
    ExportNoMemory,  // an encoder could not get the memory it needed; Text names the format
    ExportTotalCap,  // an export of every pattern stopped: its files total Value bytes, at or
                     // over the cap of limit bytes, with patterns still to go
    // A warning about a pattern text: the first zero byte (NUL) is on Line. It is read as
    // a control character of its line; the text goes on after it.
    ZeroByte,
    // Editing a pattern through its steps.
    StepOutOfRange,     // step Value (1-based) of a pattern of limit steps
    CircuitOutOfRange,  // circuit Value (1-based) of a pattern of limit circuits
    NotWholeItems,      // lines Line.. do not hold whole items of one block (steps, LOOPs)
    LiteralUnwritable,  // the number on Line cannot be rewritten as Value in its notation
};

// Size limits an export is checked against before anything is rendered (ExportTooLarge).
enum class ExportBound {
    None,
    GifSide,      // pixels on one side of a GIF frame
    WebpSide,     // pixels on one side of a WebP frame
    PngSide,      // pixels on one side of a PNG picture
    FramePixels,  // pixels of one animation frame
    ChartPixels,  // pixels of a chart picture
    WebpMemory,   // bytes libwebp would hold for the whole animation (an estimate)
};

// Why a file could not be read or written.
enum class FileProblem {
    System,       // the system's error number errorNumber says why
    Directory,    // it is a folder
    CharDevice,   // it is a character device
    BlockDevice,  // it is a block device
    NamedPipe,    // it is a named pipe (FIFO)
    Socket,       // it is a socket
    NotRegular,   // it is some other kind of file that is not a regular file
    TooLarge,     // it is larger than limit bytes
    ReadOnly,     // it is marked read-only (no write permission bit)
    ForeignLink,  // a symbolic link of another user in a shared folder (sticky, world-
                  // writable) whose owner is not the folder's: never followed
    ForeignFile,  // a file of another user in such a folder: never written
    Link,         // a symbolic link where none may be followed
    Locked,       // another program holds its lock for longer than a save waits
};

struct ErrorInfo {
    ErrorKind kind = ErrorKind::FileRead;
    int line = -1;           // 0-based index of the line in the list it was read from; -1 none
    std::string lineText;    // that line, as UTF-8
    std::int64_t value = 0;  // the kind's number (see ErrorKind)
    std::int64_t limit = 0;  // the limit that was crossed, where the kind has one
    std::string text;        // the kind's text (see ErrorKind), UTF-8
    std::string file;        // the file involved, as the name's native bytes; "" none
    FileProblem problem = FileProblem::System;
    int errorNumber = 0;                    // the system's error number for FileProblem::System
    ExportBound bound = ExportBound::None;  // the limit of ExportTooLarge
};

// A short technical description of info ("FileRead: \"a.txt\": errno 2"), for what().
std::string DescribeError(const ErrorInfo& info);

// Base of every error the core raises.
class Error : public std::runtime_error {
public:
    explicit Error(ErrorInfo info) : std::runtime_error(DescribeError(info)), info_(std::move(info))
    {
    }
    const ErrorInfo& Info() const noexcept { return info_; }
    ErrorKind Kind() const noexcept { return info_.kind; }

private:
    ErrorInfo info_;
};

// A text that is not a valid integer where one is required (a suffix-"H" literal too
// large for 32 bits): NumberTooLarge without a line; the compiler adds the line.
class ConvertError : public Error {
public:
    using Error::Error;
};

// An edit that cannot be made (StepOutOfRange, CircuitOutOfRange, NotWholeItems,
// LiteralUnwritable); the text stays as it was.
class EditError : public Error {
public:
    using Error::Error;
};

// A file that cannot be read or written (FileRead, FileWrite).
class FileError : public Error {
public:
    using Error::Error;
};

// Makes the ErrorInfo of a file error.
ErrorInfo FileErrorInfo(ErrorKind kind, std::string file, FileProblem problem, int errorNumber = 0,
                        std::int64_t limit = 0);

// Makes the ErrorInfo of a size limit passed (ExportTooLarge).
ErrorInfo TooLargeInfo(ExportBound bound, std::int64_t value, std::int64_t limit);

// Makes the warning of a zero byte (ZeroByte) on line (0-based): the text is read on, and
// the byte kept, so every front end says where it is.
ErrorInfo ZeroByteInfo(int line);

}  // namespace blinkcheck
