#include "FrameTimer.h"

#include "MainWindow.h"

namespace blinkcheck {

TDataModule1::TDataModule1(TForm1* form, QObject* parent) : QObject(parent), Form1(form)
{
    setObjectName(QStringLiteral("DataModule1"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(kInterval);
    connect(Timer1, &QTimer::timeout, this, &TDataModule1::Timer1Timer);
    Timer1->start();
}

void TDataModule1::Timer1Timer()
{
    Form1->Timer1Timer(Form1);
}

}  // namespace blinkcheck
