/*
 * Shows an image that is resized on demand: drawing code fetches it through BackingImage, then
 * reports the changed rectangle, which schedules the repaint.
 */
#include "PaintArea.h"

#include <QPaintEvent>
#include <QPainter>

namespace blinkcheck {

Q_LOGGING_CATEGORY(lcFrames, "blinkcheck.frames", QtInfoMsg)

PaintArea::PaintArea(QWidget* parent) : QWidget(parent) {}

void PaintArea::UseBackingImage()
{
    backed_ = true;
    // The image covers the whole box, so nothing needs to be painted beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& PaintArea::BackingImage()
{
    if (backed_ && image_.size() != size()) {
        QImage fresh(size(), QImage::Format_BGR888);
        fresh.fill(palette().color(QPalette::Window));
        // Going from 100x50 to 120x40 keeps the top-left 100x40 pixels; the 20 new columns stay
        // window-coloured.
        if (!image_.isNull()) {
            QPainter painter(&fresh);
            painter.drawImage(0, 0, image_);
        }
        image_ = std::move(fresh);
    }
    return image_;
}

void PaintArea::BackingImageChanged(const QRect& rect)
{
    if (rect.isEmpty()) {
        return;
    }
    drawn_ = true;
    update(rect);
}

void PaintArea::paintEvent(QPaintEvent* event)
{
    if (backed_) {
        QPainter painter(this);
        const QRect area = event->rect();
        painter.drawImage(area, BackingImage(), area);
        // The short-circuit leaves shownFrames_ alone until something was drawn, so paints of the
        // bare fill don't count towards the first frame.
        if (drawn_ && shownFrames_++ == 0) {
            qCDebug(lcFrames) << "first lamp frame shown";
        }
    }
    if (onPaint) {
        onPaint();
    }
}

}  // namespace blinkcheck
