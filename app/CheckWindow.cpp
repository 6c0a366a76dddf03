/*
 * Lists what the check finds in the editor's text and leads the user from an entry to its row or
 * its fix. Refresh runs the check and stores every entry in listed_; ShowMore turns them into tree
 * items a page at a time, with the row, fix and checked text as item data for the click handlers.
 * A text change only marks the summary as outdated and restarts a timer, whose timeout calls
 * Refresh if the window is visible. Refresh deletes all items, so no item pointer may be used
 * after it.
 */
#include "CheckWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "CheckFindings.h"
#include "ErrorReport.h"
#include "JapaneseMessages.h"
#include "PatternEditor.h"
#include "ShiftJis.h"
#include "WindowMessages.h"

namespace blinkcheck {

namespace {

// How long the text must rest before the list follows it; longer for a text so large that
// checking it takes a while, so typing in it stays smooth.
constexpr int kRefreshDelayMs = 300;
constexpr int kLargeTextRefreshDelayMs = 3000;
constexpr int kLargeTextRows = 20000;

// The columns of an entry.
constexpr int kPlaceColumn = 0;
constexpr int kKindColumn = 1;
constexpr int kMessageColumn = 2;

// The first line of a message: what is wrong, without the quoted line and the remedy.
QString FirstLine(const std::string& text)
{
    // Without a line break find returns npos, and substr then takes the whole text.
    return Words(text.substr(0, text.find('\n')));
}

}  // namespace

// Qt::Window makes this a top-level window although it has a parent. The editor is held by
// reference and has to outlive it.
CheckWindow::CheckWindow(PatternEditor& editor, std::function<int()> speed, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(editor), speed_(std::move(speed))
{
    setWindowTitle(Words(ja::CheckWindowTitle()));
    setObjectName(QStringLiteral("checkWindow"));
    resize(640, 360);

    entryList = new QTreeWidget(this);
    entryList->setObjectName(QStringLiteral("entryList"));
    entryList->setColumnCount(3);
    entryList->setHeaderHidden(true);
    entryList->setRootIsDecorated(true);
    // Lets the tree measure one row for all of them, which matters with thousands of entries and
    // holds only while they have equal heights.
    entryList->setUniformRowHeights(true);
    entryList->header()->setSectionResizeMode(kPlaceColumn, QHeaderView::ResizeToContents);
    entryList->header()->setSectionResizeMode(kKindColumn, QHeaderView::ResizeToContents);
    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setWordWrap(true);
    fixButton = new QPushButton(Words(ja::FixButton()), this);
    fixButton->setObjectName(QStringLiteral("fixButton"));
    fixButton->setEnabled(false);
    closeButton = new QPushButton(Words(ja::CloseButton()), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(summaryLabel, 1);
    buttons->addWidget(fixButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entryList, 1);
    layout->addLayout(buttons);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    connect(refreshTimer_, &QTimer::timeout, this, [this] {
        if (isVisible()) Refresh();
    });
    connect(editor_.document(), &QTextDocument::contentsChanged, this,
            &CheckWindow::OnTextChanged);
    // Activation covers the Enter key and clicked the single mouse click; both end in the same
    // handler.
    connect(entryList, &QTreeWidget::itemActivated, this, &CheckWindow::OnEntryActivated);
    connect(entryList, &QTreeWidget::itemClicked, this, &CheckWindow::OnEntryActivated);
    connect(entryList, &QTreeWidget::currentItemChanged, this, &CheckWindow::OnCurrentChanged);
    connect(fixButton, &QPushButton::clicked, this, &CheckWindow::OnFixClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* again = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(again, &QShortcut::activated, this, &CheckWindow::Refresh);
}

QString CheckWindow::PlaceOfRow(int row)
{
    const RowPlace place = editor_.RowPlaceOf(row);
    return Words(ja::LinePlace(place.paragraph, place.segment));
}

void CheckWindow::OnTextChanged()
{
    // Starting a running timer restarts it, so the check waits for a pause in the typing: 300 ms
    // for up to 20000 paragraphs, 3000 ms from 20001 on.
    refreshTimer_->start(editor_.document()->blockCount() > kLargeTextRows
                             ? kLargeTextRefreshDelayMs
                             : kRefreshDelayMs);
    // summary_ is empty until the first check, when there is nothing to call outdated. It is never
    // changed here, so the notice does not pile up with each keystroke.
    if (!summary_.isEmpty()) {
        summaryLabel->setText(Words(ja::CheckListOutdated()) + QLatin1Char('\n') + summary_);
    }
}

void CheckWindow::Refresh()
{
    // A recheck still pending would only repeat this one.
    refreshTimer_->stop();
    const QTreeWidgetItem* current = entryList->currentItem();
    // Row and depth are noted before clear() deletes the items. The row alone is not enough: a
    // heading and the note that its pattern has no body share the title's row, at depths 0 and 1.
    const int currentRow = current != nullptr ? current->data(0, kRowRole).toInt() : -1;
    const int currentDepth = current != nullptr && current->parent() != nullptr ? 1 : 0;
    entryList->clear();
    listed_.clear();
    shown_ = 0;
    // It pointed at an item that clear() has deleted, and ShowMore would hang new entries under
    // it.
    lastHeading_ = nullptr;
    CheckTally tally;
    try {
        const EditorRows rows(editor_);
        bool inPattern = false;
        // Returns a pointer into listed_, valid only until the next entry is added, so callers
        // fill in further fields at once. The tooltip equals the message unless they replace it.
        const auto entry = [&](int row, const std::string& kind, const QString& message) {
            Listed& e = listed_.emplace_back();
            e.row = row;
            e.underHeading = inPattern;
            e.kind = Words(kind);
            e.message = message;
            e.toolTip = message;
            return &e;
        };
        // The callback gets a null c when findings come without a pattern; such entries stay at
        // the top level, as inPattern is reset on each call.
        CheckLinesFindings(rows, speed_(), [&](const PatternCheck* c, const PatternFindings& f) {
            inPattern = false;
            if (c != nullptr) tally.Add(*c);
            tally.AddWarnings(static_cast<std::int64_t>(f.findings.size()));
            if (c != nullptr && c->warning != nullptr) {
                // About the text (a zero byte), not a pattern.
                entry(c->warning->line, ja::WarningLabel(), FirstLine(ja::Sentences(*c->warning)));
            } else if (c != nullptr) {
                std::string about;
                if (c->fault != nullptr) {
                    about = ja::ErrorLabel();
                } else if (c->hasBody) {
                    about = ja::ChartCounts(c->lampCount, static_cast<std::size_t>(c->stepCount));
                    if (f.flash.known) about += "・" + ja::FlashNote(f.flash);
                }
                QString heading = Words(Cp932ToUtf8(c->title));
                heading.prepend(QLatin1Char('*'));
                heading += QStringLiteral("　") + Words(about);
                // The heading is added while inPattern is still false, so it stands at the top
                // level and only the entries after it go under it.
                entry(c->titleLine, "", heading)->heading = true;
                inPattern = true;
                if (c->fault != nullptr) {
                    // A copy, because the message names the paragraph while the entry must keep
                    // the display row from c->fault to lead there. The list shows the first line
                    // of the message, the tooltip all of it.
                    ErrorInfo info = *c->fault;
                    const RowPlace place = editor_.RowPlaceOf(info.line);
                    info.line = place.paragraph;
                    entry(c->fault->line, ja::ErrorLabel(),
                          FirstLine(ja::Sentences(info, place.segment)))
                        ->toolTip = WindowErrorMessage(info, place.segment);
                } else if (!c->hasBody || c->stepCount == 0) {
                    // A pattern with a body but no steps gets NoStepsNote, one with only its title
                    // NoBodyNote.
                    entry(c->titleLine, ja::WarningLabel(),
                          Words(c->hasBody ? ja::NoStepsNote() : ja::NoBodyNote()));
                }
            }
            // Taken by value, since value may be rewritten below from a display row to a
            // paragraph.
            for (Finding finding : f.findings) {
                const int row = finding.line;
                if (finding.kind == FindingKind::IndentedTitle && finding.value >= 0) {
                    // It names the pattern it ends by the file's line.
                    finding.value = editor_.RowPlaceOf(static_cast<int>(finding.value)).paragraph;
                }
                Listed* e = entry(row, ja::WarningLabel(), Words(ja::FindingMessage(finding)));
                if (finding.hasFix) {
                    e->fix = Words(Cp932ToUtf8(finding.fix));
                    // OnFixClicked compares the row with this text before it applies the fix.
                    e->checkedText = editor_.RowText(row);
                }
            }
        });
    } catch (const std::exception& e) {
        ReportError(this, e);
    }
    // After an exception too, the entries and counts gathered until then are shown.
    summary_ = Words(ja::CheckSummary(tally));
    summaryLabel->setText(summary_);
    ShowMore();
    // The entry chosen before, when it is drawn still.
    for (QTreeWidgetItemIterator it(entryList); *it != nullptr; ++it) {
        QTreeWidgetItem* item = *it;
        // The entry for the next page has no row, which reads as 0, so without the kMoreRole test
        // it would pass for an entry of row 0.
        if (item->data(0, kRowRole).toInt() == currentRow && !item->data(0, kMoreRole).isValid() &&
            (item->parent() != nullptr ? 1 : 0) == currentDepth) {
            entryList->setCurrentItem(item);
            break;
        }
    }
    // Called directly because, when no entry matches, no change of the current item follows that
    // would set the fix button.
    OnCurrentChanged();
}

QTreeWidgetItem* CheckWindow::ShowMore()
{
    const int last = entryList->topLevelItemCount() - 1;
    // The entry for the next page can only be the last top-level item. It goes before new items
    // are added, and takeTopLevelItem hands it over to be deleted here.
    if (last >= 0 && entryList->topLevelItem(last)->data(0, kMoreRole).isValid()) {
        delete entryList->takeTopLevelItem(last);
    }
    QTreeWidgetItem* first = nullptr;
    // With 2500 entries the pages end at 1000, 2000 and 2500, and the last item offers 1500 and
    // then 500 more.
    const std::size_t end = std::min(listed_.size(), shown_ + kShownAtOnce);
    for (; shown_ < end; ++shown_) {
        const Listed& e = listed_[shown_];
        // lastHeading_ outlives the call, so a pattern cut by a page end continues under its
        // heading on the next page.
        auto* item = e.underHeading && lastHeading_ != nullptr ? new QTreeWidgetItem(lastHeading_)
                                                               : new QTreeWidgetItem(entryList);
        item->setText(kPlaceColumn, PlaceOfRow(e.row));
        item->setText(kKindColumn, e.kind);
        item->setText(kMessageColumn, e.message);
        item->setToolTip(kMessageColumn, e.toolTip);
        item->setData(0, kRowRole, e.row);
        // Entries without a fix leave both roles unset; the fix button's handlers test kFixRole
        // with isValid().
        if (!e.fix.isNull()) {
            item->setData(0, kFixRole, e.fix);
            item->setData(0, kCheckedTextRole, e.checkedText);
        }
        if (e.heading) {
            lastHeading_ = item;
            item->setExpanded(true);
        }
        if (first == nullptr) first = item;
    }
    if (shown_ < listed_.size()) {
        auto* more = new QTreeWidgetItem(entryList);
        more->setText(kMessageColumn, Words(ja::ShowMore())
                                          .replace(QStringLiteral("%1"),
                                                   QString::number(listed_.size() - shown_)));
        more->setData(0, kMoreRole, true);
    }
    return first;
}

void CheckWindow::OnEntryActivated(QTreeWidgetItem* item)
{
    if (item == nullptr) return;
    if (item->data(0, kMoreRole).isValid()) {
        // ShowMore deletes the item that was activated, so nothing after this may touch it.
        // Selecting the first new entry lets the user read on from there.
        QTreeWidgetItem* first = ShowMore();
        if (first != nullptr) entryList->setCurrentItem(first);
        return;
    }
    emit RowChosen(item->data(0, kRowRole).toInt());
}

void CheckWindow::OnCurrentChanged()
{
    const QTreeWidgetItem* item = entryList->currentItem();
    fixButton->setEnabled(item != nullptr && item->data(0, kFixRole).isValid() &&
                          !editor_.isReadOnly());
}

void CheckWindow::OnFixClicked()
{
    const QTreeWidgetItem* item = entryList->currentItem();
    if (item == nullptr || !item->data(0, kFixRole).isValid()) return;
    // Copied now, since Refresh below deletes the item and the row is needed after it.
    const int row = item->data(0, kRowRole).toInt();
    // A row rewritten since the check is no row the fix was made for.
    if (row >= editor_.RowCount() ||
        editor_.RowText(row) != item->data(0, kCheckedTextRole).toString()) {
        ReportError(this, Words(ja::FixLineChanged())
                              .replace(QStringLiteral("%1"), item->text(kPlaceColumn)));
        return;
    }
    if (editor_.ReplaceRow(row, item->data(0, kFixRole).toString())) {
        // Checks at once instead of waiting for the timer that the replacement started, so the
        // list is current when RowChosen goes out.
        Refresh();
        emit RowChosen(row);
    }
}

}  // namespace blinkcheck
