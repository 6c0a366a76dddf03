/*
 * Compares a row layout that is kept current edit by edit with rows laid out afresh for the whole
 * document. EditorText ties a document to its layout through contentsChange, so edits made with a
 * cursor reach the layout on their own, and Update(width) then runs before rows are read.
 * ExpectRowsAsFullLayout is the shared comparison of texts, places, ranges and encoded bytes. The
 * random tests take their texts and edits from fixed seeds. The others use hand-made texts for the
 * empty last row, a word of a million characters and long unbroken runs.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <string>
#include <string_view>
#include <vector>

#include "EditorRowLayout.h"
#include "ShiftJis.h"
#include "row_layout_reference.h"

namespace blinkcheck {
namespace {

using testing::EditorFont;
using testing::FullLayoutRows;
using testing::RandomText;
using testing::ReferenceRow;

// A document set up as the editor sets up its own, with its layout following each edit.
class EditorText {
public:
    explicit EditorText(const char* family = "IPAGothic") : layout(document)
    {
        // The editor's own layout: the document tells of its changes only once it has one.
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        const QFont font = EditorFont(family);
        document.setDefaultFont(font);
        // Wrap mode and tab stops decide where rows break. The tab stop is measured in spaces of
        // the chosen font, so the font has to be settled first.
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
        document.setDefaultTextOption(option);
        // Undo, redo and cursor edits arrive here too. The lambda holds `this`, which stays valid
        // because a QTextDocument member makes the object impossible to copy.
        QObject::connect(&document, &QTextDocument::contentsChange,
                         [this](int position, int /*removed*/, int added) {
                             layout.OnContentsChange(position, added);
                         });
    }

    void SetText(const QString& text)
    {
        // Comes before the replacement, because setPlainText emits contentsChange while it runs
        // and so calls into the layout.
        layout.Invalidate();
        document.setPlainText(text);
    }

    // Declared before layout, which is constructed from it; members are destroyed in reverse, so
    // the layout goes before the document it refers to.
    QTextDocument document;
    EditorRowLayout layout;
};

std::string Cp932(const QString& text)
{
    // The view borrows the string's UTF-16 units without copying them, which is enough because
    // `text` outlives the call.
    return EncodeCp932Lossy(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

// Checks every way the layout gives its rows at `width` against the full layout.
void ExpectRowsAsFullLayout(EditorText& text, qreal width)
{
    EditorRowLayout& layout = text.layout;
    layout.Update(width);
    const std::vector<ReferenceRow> expected = FullLayoutRows(text.document, width);
    // A wrong count ends this function here, before the loop below could ask the layout for rows
    // it does not have.
    ASSERT_EQ(layout.RowCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int row = static_cast<int>(i);
        ASSERT_EQ(layout.RowText(row), expected[i].text) << "row " << i;
        const RowPlace place = layout.PlaceOf(row);
        ASSERT_EQ(place.paragraph, expected[i].paragraph) << "row " << i;
        ASSERT_EQ(place.segment, expected[i].segment) << "row " << i;
        // No row starts or ends at -1, so a RowRange that returned true without setting both would
        // fail the comparisons.
        int start = -1;
        int end = -1;
        ASSERT_TRUE(layout.RowRange(row, start, end)) << "row " << i;
        ASSERT_EQ(start, expected[i].start) << "row " << i;
        ASSERT_EQ(end - start, expected[i].text.size()) << "row " << i;
    }
    // Backwards, then in order as the title list reads them (which leaves encoded rows
    // cached for the next edit to keep or drop).
    for (std::size_t i = expected.size(); i-- > 0;) {
        // The loop's test compares before it decrements, so the unsigned index runs from size - 1
        // down to 0 and an empty document gets no pass.
        ASSERT_EQ(layout.EncodedRow(static_cast<int>(i)), Cp932(expected[i].text)) << "row " << i;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(layout.EncodedRow(static_cast<int>(i)), Cp932(expected[i].text)) << "row " << i;
    }
    const int past = static_cast<int>(expected.size());
    EXPECT_EQ(layout.PlaceOf(past).paragraph, -1);
    EXPECT_EQ(layout.PlaceOf(-1).paragraph, -1);
    int start = 0;
    int end = 0;
    EXPECT_FALSE(layout.RowRange(past, start, end));
}

// At several widths and in the monospaced and the proportional Japanese font.
TEST(EditorRowLayoutTest, RowsAreThoseOfTheFullLayout)
{
    for (const char* family : {"IPAGothic", "IPAPGothic"}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(family) + " seed " + std::to_string(seed));
            EditorText text(family);
            RandomText random(seed);
            text.SetText(random.Text(60));
            // One document goes through all four widths, so the layout has to drop rows made for a
            // wider row (254 to 25) as well as for a narrower one (25 to 105).
            for (const qreal width : {254.0, 25.0, 105.0, 482.0}) {
                SCOPED_TRACE("width " + std::to_string(width));
                ExpectRowsAsFullLayout(text, width);
            }
        }
    }
}

// Edits as typing, pasting and deleting make them: inside a paragraph, adding and
// removing paragraphs, across paragraphs, at the very start and end.
TEST(EditorRowLayoutTest, RowsFollowEdits)
{
    constexpr qreal kWidth = 254;
    EditorText text;
    RandomText random(7);
    text.SetText(random.Text(80));
    ExpectRowsAsFullLayout(text, kWidth);
    QTextDocument& doc = text.document;
    for (int edit = 0; edit < 60; ++edit) {
        SCOPED_TRACE("edit " + std::to_string(edit));
        const std::uint64_t revision = text.layout.Revision();
        QTextCursor cursor(&doc);
        // characterCount() includes the mark that ends the last paragraph, so the last cursor
        // position is one less. An empty document counts 1 and gives end 0.
        const int end = doc.characterCount() - 1;
        cursor.setPosition(random.Below(end + 1));
        switch (random.Below(5)) {
            case 0:
                cursor.insertText(random.Word(1 + random.Below(3)));
                break;
            case 1:
                cursor.insertText(QStringLiteral("\n"));
                break;
            case 2:
                cursor.insertText(random.Line() + QStringLiteral("\n") + random.Line());
                break;
            case 3:
                // The far end is clamped because QTextCursor refuses a position beyond the
                // document. The selection may run over several paragraphs.
                cursor.setPosition(std::min(end, cursor.position() + random.Below(400)),
                                   QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            default:
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(random.Below(2) == 0 ? QStringLiteral("\n") : random.Word(40));
                break;
        }
        text.layout.Update(kWidth);
        EXPECT_NE(text.layout.Revision(), revision) << "what was read from the rows is old";
        ExpectRowsAsFullLayout(text, kWidth);
        // Undo reaches the layout as one more change, so the edit is checked in both directions.
        // The redo is followed by the next round's edit with no Update between them, which makes
        // one Update answer for both.
        doc.undo();
        ExpectRowsAsFullLayout(text, kWidth);
        doc.redo();
    }
    // Checks the last redo, which the loop left unchecked, and brings the layout up to date so
    // that the Update below has nothing to do.
    ExpectRowsAsFullLayout(text, kWidth);
    const std::uint64_t revision = text.layout.Revision();
    text.layout.Update(kWidth);
    EXPECT_EQ(text.layout.Revision(), revision) << "nothing changed";
}

TEST(EditorRowLayoutTest, EmptyLastRowIsLeftOutAfterEveryKindOfChange)
{
    constexpr qreal kWidth = 254;
    EditorText text;
    EditorRowLayout& layout = text.layout;
    // Three paragraphs, the last one empty: two rows are counted and EmptyLast() tells of the
    // third.
    text.SetText(QStringLiteral("*4a\n1B\n"));
    layout.Update(kWidth);
    EXPECT_EQ(layout.RowCount(), 2);
    EXPECT_TRUE(layout.EmptyLast());
    QTextCursor cursor(&text.document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("2B"));
    layout.Update(kWidth);
    EXPECT_EQ(layout.RowCount(), 3);
    EXPECT_FALSE(layout.EmptyLast());
    cursor.insertText(QStringLiteral("\n"));
    layout.Update(kWidth);
    EXPECT_EQ(layout.RowCount(), 3);
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    layout.Update(kWidth);
    // A document always keeps one paragraph; when that one is empty, it is the last row left out
    // and the count is 0.
    EXPECT_EQ(layout.RowCount(), 0);
    EXPECT_EQ(layout.PlaceOf(0).paragraph, -1);
}

// A word far longer than a row is laid out in time linear in its length; the full layout
// would take minutes on it.
TEST(EditorRowLayoutTest, LongWordRowsAreOneRowWideEach)
{
    EditorText text;
    EditorRowLayout& layout = text.layout;
    const QString word(1000000, QLatin1Char('a'));
    text.SetText(QStringLiteral("*4x\n") + word + QStringLiteral("\n1B"));
    layout.Update(254);
    const int rowChars = static_cast<int>(layout.RowText(1).size());
    ASSERT_GT(rowChars, 10);
    // Rounds up: at 31 characters a row, (1000000 + 30) / 31 = 32259 rows, the last holding 2
    // characters. The title above and the "1B" below add the two further rows.
    const int rows = (1000000 + rowChars - 1) / rowChars;
    ASSERT_EQ(layout.RowCount(), rows + 2);
    // Row 0 is the title, so the word takes rows 1 to `rows`, while segments count from 0 within
    // the paragraph.
    EXPECT_EQ(layout.RowText(rows), word.mid((rows - 1) * rowChars));
    EXPECT_EQ(layout.RowText(rows + 1), QStringLiteral("1B"));
    EXPECT_EQ(layout.PlaceOf(rows).segment, rows - 1);
}

TEST(EditorRowLayoutTest, LongUnbrokenRunsAreFound)
{
    // The limit itself already counts as long. A space or a Japanese character ends a run, and the
    // letters after one are counted from there: the last case has exactly kLongRunLimit of them.
    const struct {
        const char* name;
        QString text;
        bool longRun;
    } cases[] = {
        {"a run just short of the limit", QString(kLongRunLimit - 1, QLatin1Char('x')), false},
        {"a run at the limit", QString(kLongRunLimit, QLatin1Char('x')), true},
        {"runs broken by spaces",
         QString(kLongRunLimit - 1, QLatin1Char('x')) + QStringLiteral(" ") +
             QString(kLongRunLimit - 1, QLatin1Char('x')),
         false},
        {"Japanese text breaks between its characters", QString(2 * kLongRunLimit, QChar(0x3042)),
         false},
        {"a run after Japanese text",
         QStringLiteral("あ") + QString(kLongRunLimit, QLatin1Char('x')), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasLongUnbrokenRun(c.text), c.longRun);
    }
}

}  // namespace
}  // namespace blinkcheck
