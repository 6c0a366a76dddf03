/*
 * Relays each timeout of a repeating Qt timer to the window, which advances the lamps there.
 */
#include "FrameTimer.h"

#include "MainWindow.h"

namespace blinkcheck {

FrameTimer::FrameTimer(MainWindow* window, QObject* parent) : QObject(parent), window_(window)
{
    setObjectName(QStringLiteral("frameTimer"));
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    // Qt's default coarse timer may stray by 5%, about 1 ms of these 22.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kInterval);
    connect(timer, &QTimer::timeout, this, &FrameTimer::OnFrameTick);
    timer->start();
}

void FrameTimer::OnFrameTick()
{
    window_->OnFrameTick();
}

}  // namespace blinkcheck
