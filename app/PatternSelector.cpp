#include "PatternSelector.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <utility>

namespace blinkcheck {

// The entries as two lists, replaced in one reset: the text shows, the number is the data.
class PatternSelector::ItemModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= texts_.size()) {
            return {};
        }
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return texts_[index.row()];
            case Qt::UserRole:
                return data_[index.row()];
            default:
                return {};
        }
    }

    // Returns whether anything changed.
    bool Replace(const QStringList& texts, const QList<int>& data)
    {
        if (texts == texts_ && data == data_) {
            return false;
        }
        beginResetModel();
        texts_ = texts;
        data_ = data;
        endResetModel();
        return true;
    }

private:
    QStringList texts_;
    QList<int> data_;
};

PatternSelector::PatternSelector(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, &PatternSelector::DropSelection);
    items_ = new ItemModel(this);
    setModel(items_);
    // Rows of one height: the open list need not lay out every entry to place them.
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setUniformItemSizes(true);
    }
}

void PatternSelector::ReplaceItems(const QStringList& texts, const QList<int>& itemData)
{
    const QString text = currentText();
    items_->Replace(texts, itemData);
    setCurrentIndex(-1);
    setEditText(text);
}

void PatternSelector::SelectNone()
{
    const QString text = currentText();
    setCurrentIndex(-1);
    setEditText(text);
}

void PatternSelector::showPopup()
{
    if (onOpening) {
        onOpening();
    }
    // The opening list takes the focus from the edit field, and Qt would then select and
    // activate the entry the edit text names: opening the list must pick nothing.
    const QSignalBlocker quiet(lineEdit());
    QComboBox::showPopup();
}

void PatternSelector::DropSelection()
{
    // Typed text names no entry, even when it reads like one.
    if (currentIndex() < 0) {
        return;
    }
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

}  // namespace blinkcheck
