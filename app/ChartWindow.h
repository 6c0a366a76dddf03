#pragma once
// A window with the timing chart of a pattern, scrollable, and a button that saves it as
// SVG or PNG.

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>

#include "ChartPainter.h"
#include "PatternEdits.h"

class QScrollArea;

namespace blinkcheck {

class PatternEditor;
class StepGrid;
class StepMap;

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

    // Makes the chart an editable grid of the pattern whose title is display row titleRow of
    // editor: each edit goes into the editor as one undoable change, then `edited` runs (the
    // lamp row plays the edited pattern). The grid follows the editor's text.
    void EditIn(PatternEditor* editor, int titleRow, std::function<void()> edited);

    // Applies edit to the editor's own text as one undoable change (JoinPrevious: joined to
    // the change before it).
    void Apply(const TextEdit& edit, bool joinPrevious = false);
    // The grid, once EditIn made it.
    StepGrid* Grid() const { return grid_; }

private:
    // The grid and the chart afresh from the editor's text.
    void Refresh();
    // Runs `make` on the pattern's map and applies the edit it returns.
    void EditWith(const std::function<TextEdit(const StepMap&)>& make, bool joinPrevious = false);

    ChartInput input_;
    QImage image_;
    QScrollArea* picture_ = nullptr;
    StepGrid* grid_ = nullptr;
    QPointer<PatternEditor> editor_;
    int titleRow_ = -1;
    std::function<void()> edited_;
};

}  // namespace blinkcheck
