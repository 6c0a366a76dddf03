#pragma once
// The standard error report: how an error that reached a Qt handler is shown to the user.
// Handlers catch at their edge and call ReportError; the program then goes on.

#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "Errors.h"

class QWidget;

namespace blinkcheck {

// An error about a line of the editor's text, found on one of the rows the line wraps
// into: info().Line is the file line (0-based), WrapRow() the row of it (0 = the first).
class WrappedRowError : public Error {
public:
    WrappedRowError(ErrorInfo info, int wrapRow) : Error(std::move(info)), wrapRow_(wrapRow) {}
    int WrapRow() const noexcept { return wrapRow_; }

private:
    int wrapRow_;
};

// The text the report shows for `error`: a core error worded in Japanese (WindowMessages.h),
// running out of memory, or else an unexpected error; never the English of what().
QString ErrorText(const std::exception& error);

// Shows the report for `error`: by default a modal message box over `parent` with an error
// icon and an OK button, captioned with the window's caption. Returns when it was dismissed.
void ReportError(QWidget* parent, const std::exception& error);
// The same for a text already made (an error that is no std::exception).
void ReportError(QWidget* parent, const QString& text);

// Replaces how reports are shown (tests collect the texts instead of blocking on a modal
// box); an empty function restores the message box. Returns the previous one.
using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;
ErrorReporter SetErrorReporter(ErrorReporter reporter);

}  // namespace blinkcheck
