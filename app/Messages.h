#pragma once
// The window's wording of the core's errors, in Japanese: one function per kind of error,
// and no sentence about an error assembled anywhere else in the program.

#include <QString>
#include <cstdint>
#include <string>

#include "Errors.h"

namespace blinkcheck {

// The Japanese message for Info. Info.Line is a line of the file (0-based); WrapRow says
// which wrapped row of that line the error is about in the editor (0 = the line's first).
QString ErrorMessage(const ErrorInfo& Info, int WrapRow = 0);

// One per kind; ErrorMessage picks among them.
QString LampDigitMessage(const ErrorInfo& Info, int WrapRow);
QString NumberTooLargeMessage(const ErrorInfo& Info, int WrapRow);
QString TooManyStepsMessage(const ErrorInfo& Info, int WrapRow);
QString UnstorableMessage(const ErrorInfo& Info, int WrapRow);
QString FileReadMessage(const ErrorInfo& Info);
QString FileWriteMessage(const ErrorInfo& Info);
QString ExportEmptyMessage(const ErrorInfo& Info);
QString ExportNoLampsMessage(const ErrorInfo& Info);
QString ExportTooLongMessage(const ErrorInfo& Info);
QString ExportFailedMessage(const ErrorInfo& Info);
QString ExportTooLargeMessage(const ErrorInfo& Info);
QString ExportNoMemoryMessage(const ErrorInfo& Info);

// "12 行目", or "12 行目（折り返し 2 段目）" for a wrapped row after the first.
QString LinePlace(int Line, int WrapRow);

// A line's text in 「」, blanks at both ends dropped and shortened with "…" past 60
// characters.
QString QuotedLine(const std::string& Utf8);

// Why a file could not be used, for Info.Problem (and Info.Errno), as a sentence.
QString FileProblemText(const ErrorInfo& Info);

// Our own Japanese for the common system error numbers; the system's English text for
// the rest.
QString SystemErrorText(int Errno);

// A span of milliseconds in seconds, or minutes and seconds from two minutes on.
QString DurationText(std::int64_t Milliseconds);

}  // namespace blinkcheck
