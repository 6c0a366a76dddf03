#include "ErrorReport.h"

#include <QLabel>
#include <QMessageBox>
#include <new>
#include <utility>

#include "WindowMessages.h"

namespace blinkcheck {

namespace {

ErrorReporter& Reporter()
{
    static ErrorReporter reporter;
    return reporter;
}

void ShowMessageBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, Words(ja::WindowCaption()), text, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // The messages break their lines between phrases; wrapping them again could leave the
    // last character of a sentence alone on a line.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(false);
    }
    box.exec();
}

}  // namespace

QString ErrorText(const std::exception& error)
{
    if (const auto* wrapped = dynamic_cast<const WrappedRowError*>(&error)) {
        return WindowErrorMessage(wrapped->Info(), wrapped->WrapRow());
    }
    if (const auto* coreError = dynamic_cast<const Error*>(&error)) {
        return WindowErrorMessage(coreError->Info());
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return Words(ja::OutOfMemoryMessage());
    }
    // Any other exception's what() is a technical English text, nothing to show the user.
    return Words(ja::UnexpectedErrorMessage());
}

void ReportError(QWidget* parent, const std::exception& error)
{
    ReportError(parent, ErrorText(error));
}

void ReportError(QWidget* parent, const QString& text)
{
    if (Reporter()) {
        Reporter()(parent, text);
    } else {
        ShowMessageBox(parent, text);
    }
}

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
    return std::exchange(Reporter(), std::move(reporter));
}

}  // namespace blinkcheck
