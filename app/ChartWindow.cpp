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
#include "FileDialogs.h"

namespace blinkcheck {

ChartWindow::ChartWindow(QWidget* parent, const QString& title, const aByte& pattern, int lampCount)
    : QDialog(parent)
{
    input_.Title = title.toStdString();
    input_.Info =
        QStringLiteral("%1灯・%2ステップ").arg(lampCount).arg(pattern.size()).toStdString();
    input_.Pattern = pattern;
    input_.LampCount = lampCount;
    image_ = ChartImage(input_);

    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(QStringLiteral("タイミングチャート - %1").arg(title));
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(image_));
    auto* scroll = new QScrollArea;
    scroll->setWidget(picture);
    scroll->setBackgroundRole(QPalette::Base);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    QPushButton* save = buttons->addButton(QStringLiteral("保存…"), QDialogButtonBox::ActionRole);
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
        request.Kind = FileDialogRequest::Mode::Save;
        request.FileName =
            QString::fromStdString(input_.Title).replace(QLatin1Char('/'), QLatin1Char('_')) +
            QStringLiteral(".svg");
        request.Filter = QStringLiteral("SVG (*.svg)|*.svg|PNG 画像 (*.png)|*.png");
        request.DefaultExt = QStringLiteral("svg");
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
