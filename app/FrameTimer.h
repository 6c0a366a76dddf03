#pragma once
// FrameTimer: the heartbeat of the lamp display, one frame every 22 ms.

#include <QObject>
#include <QTimer>

namespace blinkcheck {

class MainWindow;

class FrameTimer : public QObject {
    Q_OBJECT

public:
    static constexpr int kInterval = 22;  // milliseconds, about 45 frames a second

    // Starts the timer at once; every tick calls window->OnFrameTick(). `window` must
    // outlive the timer.
    explicit FrameTimer(MainWindow* window, QObject* parent = nullptr);

    void OnFrameTick();

    QTimer* timer = nullptr;

private:
    MainWindow* window_;
};

}  // namespace blinkcheck
