#pragma once
// PaintArea: a plain drawing area. With a backing image it shows what others drew into
// that image; without one it draws nothing and only reports that it was painted.

#include <QImage>
#include <QLoggingCategory>
#include <QWidget>
#include <functional>

namespace blinkcheck {

// Start-up milestones up to the first lamp frame on screen, as debug messages; enable with
// QT_LOGGING_RULES="blinkcheck.frames.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcFrames)

class PaintArea : public QWidget {
    Q_OBJECT

public:
    explicit PaintArea(QWidget* parent = nullptr);

    // Called after each paint of the box.
    std::function<void()> onPaint;

    // Gives the box a backing image (Format_BGR888), kept at the box's size and filled with
    // the window colour wherever nothing has been drawn.
    void UseBackingImage();
    bool HasBackingImage() const { return backed_; }

    // The backing image at the box's current size (also while the box is hidden); resizing
    // keeps what was drawn in the part that remains.
    QImage& BackingImage();

    // Schedules the part `rect` of the backing image to be shown.
    void BackingImageChanged(const QRect& rect);

    // Counts the paints that showed drawn pixels of the backing image (for start-up timing).
    int ShownFrames() const { return shownFrames_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    bool backed_ = false;
    bool drawn_ = false;
    int shownFrames_ = 0;
};

}  // namespace blinkcheck
