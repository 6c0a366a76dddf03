#pragma once
// A window with the timing chart of a pattern, scrollable, and a button that saves it as
// SVG or PNG.

#include <QDialog>
#include <QImage>

#include "ChartPainter.h"

namespace blinkcheck {

class ChartWindow : public QDialog {
    Q_OBJECT

public:
    // Draws the chart of `pattern` with `lampCount` circuits for the pattern named `title`
    // (without its circuit digit), in Japanese. Throws what
    // LayoutChart throws (no steps, no lamps, too many steps).
    ChartWindow(QWidget* parent, const QString& title, const StepBytes& pattern, int lampCount);

    const QImage& Chart() const { return image_; }

    // Asks for a file name and saves the chart as SVG or PNG by its extension.
    void Save();

private:
    ChartInput input_;
    QImage image_;
};

}  // namespace blinkcheck
