#include "ErrorReport.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <utility>

#include "Messages.h"

namespace blinkcheck {

namespace {

ErrorReporter& Reporter()
{
    static ErrorReporter reporter;
    return reporter;
}

void ShowMessageBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

QString ErrorText(const std::exception& error)
{
    if (const auto* wrapped = dynamic_cast<const WrappedRowError*>(&error)) {
        return ErrorMessage(wrapped->Info(), wrapped->WrapRow());
    }
    if (const auto* coreError = dynamic_cast<const Error*>(&error)) {
        return ErrorMessage(coreError->Info());
    }
    return QString::fromUtf8(error.what());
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
