#pragma once
// TDataModule1: the frame timer, the heartbeat of the lamp display.

#include <QObject>
#include <QTimer>

namespace blinkcheck {

class TForm1;

class TDataModule1 : public QObject {
    Q_OBJECT

public:
    static constexpr int kInterval = 22;  // milliseconds, about 45 frames a second

    // Starts Timer1 at once; every tick calls form->Timer1Timer(form). `form` must outlive
    // the module.
    explicit TDataModule1(TForm1* form, QObject* parent = nullptr);

    void Timer1Timer();

    QTimer* Timer1 = nullptr;

private:
    TForm1* Form1;
};

}  // namespace blinkcheck
