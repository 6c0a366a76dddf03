#include "ChartWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

#include "ErrorReport.h"
#include "ExportDialogs.h"
#include "FileDialogs.h"
#include "Messages.h"

namespace blinkcheck {

ChartWindow::ChartWindow(QWidget* parent, const QString& title, const StepBytes& pattern, int lampCount)
    : QDialog(parent)
{
    input_ = ja::ChartInputOf(title.toStdString(), pattern, lampCount);
    image_ = ChartImage(input_);

    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(Words(ja::TimingChartTitle(input_.title)));
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(image_));
    auto* scroll = new QScrollArea;
    scroll->setWidget(picture);
    scroll->setBackgroundRole(QPalette::Base);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(Words(ja::CloseButton()), QDialogButtonBox::RejectRole);
    QPushButton* save = buttons->addButton(Words(ja::SaveButton()), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("SaveButton"));
    connect(save, &QPushButton::clicked, this, &ChartWindow::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    resize(std::min(image_.width() + 40, 1000), std::min(image_.height() + 80, 700));
}

void ChartWindow::Save()
{
    try {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Mode::Save;
        request.fileName =
            ExportFileName(QString::fromStdString(input_.title), QStringLiteral("svg"));
        request.filter = Words(ja::SvgLabel()) + QStringLiteral("|*.svg|") + Words(ja::PngLabel()) +
                         QStringLiteral("|*.png");
        request.defaultExt = QStringLiteral("svg");
        request.title = Words(ja::SaveChartTitle());
        const std::optional<QString> chosen = RunFileDialog(this, request);
        if (!chosen) {
            return;
        }
        std::string fileName = QFile::encodeName(*chosen).toStdString();
        std::optional<ChartFormat> format = ChartFormatOf(fileName);
        if (!format) {
            fileName += ".svg";
            format = ChartFormat::Svg;
        }
        ExportChart(fileName, *format, input_);
    } catch (const std::exception& e) {
        ReportError(this, e);
    }
}

}  // namespace blinkcheck
