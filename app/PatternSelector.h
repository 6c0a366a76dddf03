#pragma once
// PatternSelector: an editable selector that says when its list is about to open, so
// the list can be filled afresh first.

#include <QComboBox>
#include <QList>
#include <QStringList>
#include <functional>

namespace blinkcheck {

class PatternSelector : public QComboBox {
    Q_OBJECT

public:
    // Editable; typing in the edit field drops the selected entry and inserts nothing.
    explicit PatternSelector(QWidget* parent = nullptr);

    // Called just before the list opens, by mouse or keyboard.
    std::function<void()> onOpening;

    // Index of the selected entry, -1 when none.
    int ItemIndex() const { return currentIndex(); }

    // Replaces the entries by `texts` with `itemData` in their item data (an int each),
    // keeping the edit text; afterwards no entry is selected. Entries equal to the present
    // ones are kept as they are.
    void ReplaceItems(const QStringList& texts, const QList<int>& itemData);

    // Drops the selection and keeps the entries and the edit text, as ReplaceItems with the
    // present entries does.
    void SelectNone();

    void showPopup() override;

private:
    class ItemModel;

    void DropSelection();

    ItemModel* items_ = nullptr;
};

}  // namespace blinkcheck
