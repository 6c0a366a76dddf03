#pragma once
// The チェック window: every pattern of the editor's text with its error and its warnings
// (what the compiler passes over, how fast it flashes), each on its line, as
// `blinkcheck-cli check` lists them. An entry takes the editor to its line; 修正 applies
// the entry's fix as one edit the user can undo, while the line reads as it did when it was
// checked. Not modal: the editor stays in use, and the list follows the text as it changes
// (until it does, it says it is out of date). A long list is drawn a page at a time.

#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <vector>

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
    // Item data of an entry: the display row it is about, its fix (the row's new text) when
    // it has one, and then the row's text as it was checked. The entry that draws the next
    // page of the list holds kMoreRole.
    static constexpr int kRowRole = Qt::UserRole;
    static constexpr int kFixRole = Qt::UserRole + 1;
    static constexpr int kCheckedTextRole = Qt::UserRole + 2;
    static constexpr int kMoreRole = Qt::UserRole + 3;
    // Entries drawn at once; the rest follow a page at a time.
    static constexpr std::size_t kShownAtOnce = 1000;

    // Checks the display rows of `editor`, measuring the flashing at the speed `speed`
    // gives at each check. A window of its own above `parent`.
    CheckWindow(PatternEditor& editor, std::function<int()> speed, QWidget* parent);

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
    // An entry of the list as the check found it, drawn when its page is shown.
    struct Listed {
        int row = 0;
        bool heading = false;  // a pattern's: the entries after it go under it
        bool underHeading = false;
        QString kind;
        QString message;
        QString toolTip;
        QString fix;  // none when null
        QString checkedText;
    };

    // Draws the next page of the list; returns its first item.
    QTreeWidgetItem* ShowMore();
    void OnTextChanged();
    void OnEntryActivated(QTreeWidgetItem* item);
    void OnCurrentChanged();
    void OnFixClicked();
    // "12 行目", or with the wrapped row, for display row `row`.
    QString PlaceOfRow(int row);

    PatternEditor& editor_;
    std::function<int()> speed_;
    QTimer* refreshTimer_ = nullptr;  // rechecks a moment after the text changes
    std::vector<Listed> listed_;
    std::size_t shown_ = 0;
    QTreeWidgetItem* lastHeading_ = nullptr;
    QString summary_;
};

}  // namespace blinkcheck
