#pragma once
// TDropDownComboBox: an editable selector that says when its list is about to open, so
// the list can be filled afresh first.

#include <QComboBox>
#include <functional>

namespace blinkcheck {

class TDropDownComboBox : public QComboBox {
    Q_OBJECT

public:
    // Editable; typing in the edit field drops the selected entry and inserts nothing.
    explicit TDropDownComboBox(QWidget* parent = nullptr);

    // Called just before the list opens, by mouse or keyboard.
    std::function<void()> OnDropDown;

    // Index of the selected entry, -1 when none.
    int ItemIndex() const { return currentIndex(); }

    // Replaces the entries by `texts` with `itemData` in their item data, keeping the edit
    // text; afterwards no entry is selected.
    void ReplaceItems(const QStringList& texts, const QList<QVariant>& itemData);

    void showPopup() override;

private:
    void DropSelection();
};

}  // namespace blinkcheck
