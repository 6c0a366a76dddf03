#include "DropDownComboBox.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace blinkcheck {

TDropDownComboBox::TDropDownComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TDropDownComboBox::DropSelection);
}

void TDropDownComboBox::ReplaceItems(const QStringList& texts, const QList<QVariant>& itemData)
{
    const QString text = currentText();
    clear();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        addItem(texts[i], itemData.value(i));
    }
    setCurrentIndex(-1);
    setEditText(text);
}

void TDropDownComboBox::showPopup()
{
    if (OnDropDown) {
        OnDropDown();
    }
    // The opening list takes the focus from the edit field, and Qt would then select and
    // activate the entry the edit text names: opening the list must pick nothing.
    const QSignalBlocker quiet(lineEdit());
    QComboBox::showPopup();
}

void TDropDownComboBox::DropSelection()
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
