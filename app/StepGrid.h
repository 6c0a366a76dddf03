#pragma once
// The chart window's editable grid: circuits as rows (circuit 1 on top, as in the chart)
// and steps as columns. A click or Space flips a cell in every pass of its line, with Shift
// in this pass alone; a drag paints the cells it crosses; the arrow keys move. The cells
// whose steps come from the same line as the cell under the pointer or the focus are
// outlined: they change together. Screen readers see a table of toggles named
// "ステップ N 回路 M", checked when lit.

#include <QAbstractTableModel>
#include <QTableView>
#include <cstdint>
#include <vector>

#include "Playback.h"

namespace blinkcheck {

class StepGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // A role of its own: whether the cell changes together with the pointed one.
    static constexpr int kTogetherRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    // Shows steps of circuits circuits; lines[i] is the line step i comes from.
    void SetSteps(const StepBytes& steps, int circuits, std::vector<int> lines);
    // Outlines the cells of the steps from the line of step (-1: none).
    void SetPointedStep(std::int64_t step);
    bool Lit(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    StepBytes steps_;
    std::vector<int> lines_;
    int circuits_ = 0;
    int pointedLine_ = -1;
};

class StepGrid : public QTableView {
    Q_OBJECT

public:
    explicit StepGrid(QWidget* parent = nullptr);

    void SetSteps(const StepBytes& steps, int circuits, std::vector<int> lines);
    StepGridModel& Model() { return model_; }

signals:
    // The user flips circuit (0-based) of step (0-based); Once: in this pass alone. Stroke:
    // a later cell of one drag, to be undone together with the cells before it.
    void CellToggled(std::int64_t step, int circuit, bool once, bool stroke);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void Toggle(const QModelIndex& index, bool once, bool stroke = false);

    StepGridModel model_;
    bool painting_ = false;  // a drag is painting cells
    bool paintLit_ = false;  // what the drag makes them
    QModelIndex painted_;    // the cell painted last
};

}  // namespace blinkcheck
