#include "ErrorReport.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <utility>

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
