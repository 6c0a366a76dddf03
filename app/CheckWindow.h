#pragma once
// The チェック window: every pattern of the editor's text with its error and its warnings
// (what the compiler passes over, how fast it flashes), each on its line, as
// `blinkcheck-cli check` lists them. An entry takes the editor to its line; 修正 applies
// the entry's fix as one edit the user can undo. Not modal: the editor stays in use, and
// the list follows the text as it changes.

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace blinkcheck {

class PatternEditor;

class CheckWindow : public QWidget {
    Q_OBJECT

public:
    // Item data of an entry: the display row it is about, and its fix (the row's new text)
    // when it has one.
    static constexpr int kRowRole = Qt::UserRole;
    static constexpr int kFixRole = Qt::UserRole + 1;

    // Checks the display rows of `editor`, measuring the flashing at the speed and the
    // afterglow that `speed` and `afterglow` give at each check. A window of its own above
    // `parent`.
    CheckWindow(PatternEditor& editor, std::function<int()> speed, std::function<int()> afterglow,
                QWidget* parent);

    // Checks every pattern afresh and lists what it found, keeping the selected row when
    // an entry is still there. Errors go to the error report.
    void Refresh();

    QTreeWidget* entryList = nullptr;
    QLabel* summaryLabel = nullptr;
    QPushButton* fixButton = nullptr;
    QPushButton* closeButton = nullptr;

signals:
    // The user chose an entry about display row `row`.
    void RowChosen(int row);

private:
    void OnEntryActivated(QTreeWidgetItem* item);
    void OnCurrentChanged();
    void OnFixClicked();
    // "12 行目", or with the wrapped row, for display row `row`.
    QString PlaceOfRow(int row);

    PatternEditor& editor_;
    std::function<int()> speed_;
    std::function<int()> afterglow_;
    QTimer* refreshTimer_ = nullptr;  // rechecks a moment after the text changes
};

}  // namespace blinkcheck
