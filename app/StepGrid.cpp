/*
 * Shows a pattern as a table with a column for each step and a row for each circuit, and turns
 * clicks, drags and the space bar into CellToggled signals. Input never alters the model's steps:
 * a cell looks different only once SetSteps brings new ones, so whoever handles the signal must
 * pass the result back. The model also remembers one pointed line, set from the mouse or the
 * current cell, and the painter outlines the columns of steps that share it.
 */
#include "StepGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <utility>

#include "JapaneseMessages.h"
#include "WindowMessages.h"

namespace blinkcheck {

namespace {

constexpr int kCellSize = 20;

// Paints a cell as the chart does: filled when lit; the cells that change together with the
// pointed one outlined, the focused one framed.
class CellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The inset leaves a gap between neighbouring cells, which separates them with the table's
        // own grid lines switched off.
        const QRect cell = option.rect.adjusted(1, 1, -1, -1);
        const bool lit = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        painter->fillRect(cell, lit ? QColor(255, 176, 32) : QColor(48, 52, 72));
        if (index.data(StepGridModel::kTogetherRole).toBool()) {
            painter->setPen(QPen(QColor(80, 200, 255), 2));
            // The pen is two pixels wide and centred on the rectangle's edge, so the rectangle is
            // drawn in to keep the stroke within the cell.
            painter->drawRect(cell.adjusted(1, 1, -1, -1));
        }
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Qt::white, 1, Qt::DashLine));
            painter->drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }

    // The grid handles clicks and keys itself (with Shift meaning this pass alone).
    bool editorEvent(QEvent* /*event*/, QAbstractItemModel* /*model*/,
                     const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) override
    {
        return false;
    }
};

}  // namespace

// `lines` needs one entry per step, because data() looks up a column's line without a range check.
void StepGridModel::SetSteps(const StepBytes& steps, int circuits, std::vector<int> lines)
{
    // With an unchanged shape only the cells are announced as changed; a reset would make the view
    // lose its current cell.
    const bool sameShape = steps.size() == steps_.size() && circuits == circuits_;
    if (!sameShape) beginResetModel();
    steps_ = steps;
    circuits_ = circuits;
    lines_ = std::move(lines);
    // The old line number may mean something else among the new lines; StepGrid::SetSteps points
    // again where needed.
    pointedLine_ = -1;
    if (!sameShape) {
        endResetModel();
    } else if (!steps_.empty() && circuits_ > 0) {
        emit dataChanged(index(0, 0), index(circuits_ - 1, static_cast<int>(steps_.size()) - 1));
    }
}

void StepGridModel::SetPointedStep(std::int64_t step)
{
    const int line = step >= 0 && static_cast<std::size_t>(step) < lines_.size()
                         ? lines_[static_cast<std::size_t>(step)]
                         : -1;
    if (line == pointedLine_) return;
    pointedLine_ = line;
    if (!steps_.empty() && circuits_ > 0) {
        // Both the old and the new line's cells change, so the whole table is announced, limited
        // to the one role.
        emit dataChanged(index(0, 0), index(circuits_ - 1, static_cast<int>(steps_.size()) - 1),
                         {kTogetherRole});
    }
}

bool StepGridModel::Lit(const QModelIndex& index) const
{
    // Bit n of a step is circuit n, counted from 0: a step of value 5 lights rows 0 and 2.
    return index.isValid() &&
           ((steps_[static_cast<std::size_t>(index.column())] >> index.row()) & 1);
}

int StepGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || steps_.empty() ? 0 : circuits_;
}

int StepGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(steps_.size());
}

QVariant StepGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::CheckStateRole:
            return Lit(index) ? Qt::Checked : Qt::Unchecked;
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return Words(ja::GridCellName(index.column() + 1, index.row() + 1));
        case kTogetherRole:
            return pointedLine_ >= 0 &&
                   lines_[static_cast<std::size_t>(index.column())] == pointedLine_;
        default:
            return {};
    }
}

QVariant StepGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return QString::number(section + 1);
    return Words(ja::ChartCircuitAxis()) + QString::number(section + 1);
}

Qt::ItemFlags StepGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // The checkable flag would let a stock delegate flip the cell on a click;
    // CellPainter::editorEvent prevents that.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

StepGrid::StepGrid(QWidget* parent) : QTableView(parent), model_(this)
{
    setObjectName(QStringLiteral("StepGrid"));
    setModel(&model_);
    setItemDelegate(new CellPainter(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, moves arrive only while a button is down, and the outline could not follow
    // a hovering mouse.
    setMouseTracking(true);
    setShowGrid(false);
    // Tab leaves the grid instead of walking through its cells; the arrow keys do that.
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(kCellSize);
    horizontalHeader()->setDefaultSectionSize(kCellSize + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kCellSize);
    setAccessibleName(Words(ja::ChartStepAxis()));
}

void StepGrid::SetSteps(const StepBytes& steps, int circuits, std::vector<int> lines)
{
    const QModelIndex current = currentIndex();
    // Row and column are copied out because a model reset invalidates the index itself.
    const int row = current.row();
    const int column = current.column();
    model_.SetSteps(steps, circuits, std::move(lines));
    // The focus stays on the cell it was on, where that cell still is.
    if (row >= 0 && row < model_.rowCount() && column >= 0 && column < model_.columnCount()) {
        setCurrentIndex(model_.index(row, column));
    }
    // The model has just dropped its pointed line, and an unchanged current cell raises no
    // currentChanged, so the outline is restored here.
    if (hasFocus()) model_.SetPointedStep(currentIndex().isValid() ? currentIndex().column() : -1);
}

// Only reports the wish, with step and circuit counted from 0. `once` means this pass alone;
// `stroke` marks the further cells of a drag.
void StepGrid::Toggle(const QModelIndex& index, bool once, bool stroke)
{
    if (!index.isValid()) return;
    emit CellToggled(index.column(), index.row(), once, stroke);
}

void StepGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    setCurrentIndex(index);
    setFocus(Qt::MouseFocusReason);
    const bool once = (event->modifiers() & Qt::ShiftModifier) != 0;
    // A Shift click changes its one cell and starts no drag.
    painting_ = !once;
    // Read before Toggle, whose receiver may call SetSteps at once and flip the cell. A press on a
    // dark cell makes the whole drag light cells, a press on a lit one makes it darken them.
    paintLit_ = !model_.Lit(index);
    painted_ = index;
    Toggle(index, once);
}

void StepGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    model_.SetPointedStep(index.isValid() ? index.column() : -1);
    // painted_ is the last cell the drag reached, so small moves within a cell do not toggle it
    // again.
    if (painting_ && (event->buttons() & Qt::LeftButton) && index.isValid() && index != painted_) {
        painted_ = index;
        // CellToggled flips a cell, so those already in the wanted state are passed over.
        if (model_.Lit(index) != paintLit_) Toggle(index, false, true);
    }
}

void StepGrid::mouseReleaseEvent(QMouseEvent* event)
{
    painting_ = false;
    QTableView::mouseReleaseEvent(event);
}

void StepGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        // Without a current cell the index is invalid and Toggle does nothing.
        Toggle(currentIndex(), (event->modifiers() & Qt::ShiftModifier) != 0);
        return;
    }
    QTableView::keyPressEvent(event);
}

void StepGrid::leaveEvent(QEvent* event)
{
    // When the mouse leaves, the outline falls back to the keyboard's cell, or goes away if the
    // grid lacks the focus.
    model_.SetPointedStep(hasFocus() && currentIndex().isValid() ? currentIndex().column() : -1);
    QTableView::leaveEvent(event);
}

void StepGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Lets keyboard moves outline a line just as the mouse does.
    model_.SetPointedStep(current.isValid() ? current.column() : -1);
}

}  // namespace blinkcheck
