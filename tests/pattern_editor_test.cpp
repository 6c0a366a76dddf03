#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "PatternEditor.h"
#include "ShiftJis.h"

namespace blinkcheck {
namespace {

// A display row as the editor shows it, with where it stands.
struct Row {
    QString text;
    int paragraph;
    int segment;
};

// The rows by laying out every paragraph whole, as the editor lays out what it shows:
// the reference the row index must agree with.
std::vector<Row> FullLayoutRows(const PatternEditor& editor)
{
    std::vector<Row> rows;
    const QTextDocument* doc = editor.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout layout(text, doc->defaultFont());
        layout.setTextOption(doc->defaultTextOption());
        layout.beginLayout();
        int segment = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(editor.RowWidth());
            rows.push_back(
                {text.mid(line.textStart(), line.textLength()), block.blockNumber(), segment++});
        }
        layout.endLayout();
    }
    if (!rows.empty() && rows.back().text.isEmpty()) {
        rows.pop_back();
    }
    return rows;
}

// Checks every way the editor gives its rows against the reference.
void ExpectRowsAsFullLayout(PatternEditor& editor)
{
    const std::vector<Row> expected = FullLayoutRows(editor);
    const QStringList rows = editor.DisplayRows();
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(expected.size()));
    ASSERT_EQ(editor.RowCount(), static_cast<int>(expected.size()));
    const EditorRows lines(editor);
    ASSERT_EQ(lines.Count(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int row = static_cast<int>(i);
        ASSERT_EQ(rows[row], expected[i].text) << "row " << i;
        const RowPlace place = editor.RowPlaceOf(row);
        ASSERT_EQ(place.paragraph, expected[i].paragraph) << "row " << i;
        ASSERT_EQ(place.segment, expected[i].segment) << "row " << i;
    }
    // Backwards, then in order as the title list reads them (which leaves encoded rows
    // cached for the next edit to keep or drop).
    auto expectLine = [&](std::size_t i) {
        const QString& text = expected[i].text;
        ASSERT_EQ(lines.Line(static_cast<int>(i)),
                  EncodeCp932Lossy(std::u16string_view(
                      reinterpret_cast<const char16_t*>(text.utf16()), text.size())))
            << "row " << i;
    };
    for (std::size_t i = expected.size(); i-- > 0;) {
        expectLine(i);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        expectLine(i);
    }
    EXPECT_EQ(editor.RowPlaceOf(static_cast<int>(expected.size())).paragraph, -1);
    EXPECT_EQ(editor.RowPlaceOf(-1).paragraph, -1);
}

// Random pattern-like text: short lines, wrapped comments of words, words longer than a
// row (some beyond the length that is laid out window by window), Japanese, TABs, and
// characters beyond the BMP (flags, emoji, rare kanji) in lines long enough to cross
// the 4,096-unit boundaries where Qt splits a paragraph's text into items.
class RandomText {
public:
    explicit RandomText(unsigned seed) : random_(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    QString Word(int length)
    {
        static const QString kLetters = QStringLiteral("abcxyzABC0189*;-,.");
        static const QString kJapanese = QStringLiteral("あいうカタナ漢字標準灯滅、。ー１２");
        static const QStringList kAstral = {QStringLiteral("🇯🇵"), QStringLiteral("🇺🇸"),
                                            QStringLiteral("💡"), QStringLiteral("𠮷"),
                                            QStringLiteral("🔆")};
        const int kind = Below(8);
        QString word;
        for (int i = 0; i < length; ++i) {
            if (kind == 0) {
                word += kAstral.at(Below(static_cast<int>(kAstral.size())));
                continue;
            }
            const QString& from = kind < 3 ? kJapanese : kLetters;
            word += from.at(Below(static_cast<int>(from.size())));
        }
        return word;
    }

    QString Line()
    {
        switch (Below(8)) {
            case 0:
                return QString();
            case 1:
                return QStringLiteral("    1110B\t;") + Word(Below(8));
            case 2:
                return QStringLiteral("*4") + Word(1 + Below(12));
            case 3:
                return Word(30 + Below(6000));  // one long word
            case 4:
                return QString(Below(120), QLatin1Char(' ')) + Word(Below(5));
            default: {
                QString line;
                const int words = Below(Below(2) == 0 ? 12 : 600);
                for (int i = 0; i < words; ++i) {
                    line += Word(1 + Below(Below(10) == 0 ? 90 : 9));
                    line += Below(6) == 0 ? QStringLiteral("\t") : QStringLiteral(" ");
                }
                return line;
            }
        }
    }

    QString Text(int lines)
    {
        QStringList text;
        for (int i = 0; i < lines; ++i) {
            text.append(Line());
        }
        return text.join(QLatin1Char('\n'));
    }

private:
    std::mt19937 random_;
};

QFont EditorFont(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    return font;
}

// At several widths and in the monospaced and the proportional Japanese font.
TEST(PatternEditorTest, RowIndexGivesTheRowsOfTheFullLayout)
{
    for (const char* family : {"IPAGothic", "IPAPGothic"}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(family) + " seed " + std::to_string(seed));
            PatternEditor editor;
            editor.setFont(EditorFont(family));
            editor.resize(289, 194);
            RandomText random(seed);
            editor.SetText(random.Text(60));
            ExpectRowsAsFullLayout(editor);
            for (const int width : {60, 140, 517, 289}) {
                SCOPED_TRACE("width " + std::to_string(width));
                editor.resize(width, 194);
                ExpectRowsAsFullLayout(editor);
            }
        }
    }
}

// Edits as typing, pasting and deleting make them: inside a paragraph, adding and
// removing paragraphs, across paragraphs, at the very start and end.
TEST(PatternEditorTest, RowIndexFollowsEdits)
{
    PatternEditor editor;
    editor.setFont(EditorFont("IPAGothic"));
    editor.resize(289, 194);
    RandomText random(7);
    editor.SetText(random.Text(80));
    ExpectRowsAsFullLayout(editor);
    QTextDocument* doc = editor.document();
    for (int edit = 0; edit < 60; ++edit) {
        SCOPED_TRACE("edit " + std::to_string(edit));
        QTextCursor cursor(doc);
        const int end = doc->characterCount() - 1;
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
                cursor.setPosition(std::min(end, cursor.position() + random.Below(400)),
                                   QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                break;
            default:
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(random.Below(2) == 0 ? QStringLiteral("\n") : random.Word(40));
                break;
        }
        ExpectRowsAsFullLayout(editor);
        editor.document()->undo();
        ExpectRowsAsFullLayout(editor);
        editor.document()->redo();
    }
    ExpectRowsAsFullLayout(editor);
}

TEST(PatternEditorTest, EmptyLastRowIsLeftOutAfterEveryKindOfChange)
{
    PatternEditor editor;
    editor.setFont(EditorFont("IPAGothic"));
    editor.resize(289, 194);
    editor.SetText(QStringLiteral("*4a\n1B\n"));
    EXPECT_EQ(editor.DisplayRows(), QStringList({QStringLiteral("*4a"), QStringLiteral("1B")}));
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("2B"));
    EXPECT_EQ(editor.RowCount(), 3);
    cursor.insertText(QStringLiteral("\n"));
    EXPECT_EQ(editor.RowCount(), 3);
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    EXPECT_EQ(editor.RowCount(), 0);
    EXPECT_EQ(editor.RowPlaceOf(0).paragraph, -1);
}

// A word far longer than a row is laid out in time linear in its length; the full layout
// would take minutes on it.
TEST(PatternEditorTest, LongWordRowsAreOneRowWideEach)
{
    PatternEditor editor;
    editor.setFont(EditorFont("IPAGothic"));
    editor.resize(289, 194);
    const QString word(1000000, QLatin1Char('a'));
    editor.SetText(QStringLiteral("*4x\n") + word + QStringLiteral("\n1B"));
    const int rowChars = static_cast<int>(editor.RowText(1).size());
    ASSERT_GT(rowChars, 10);
    const int rows = (1000000 + rowChars - 1) / rowChars;
    ASSERT_EQ(editor.RowCount(), rows + 2);
    EXPECT_EQ(editor.RowText(rows), word.mid((rows - 1) * rowChars));
    EXPECT_EQ(editor.RowText(rows + 1), QStringLiteral("1B"));
    EXPECT_EQ(editor.RowPlaceOf(rows).segment, rows - 1);
}

// A run too long for word wrap (a minified log opened by mistake) makes the whole text wrap
// anywhere, for a load and for an edit; the next load of an ordinary text wraps at words
// again. The rows stay those the editor shows.
TEST(PatternEditorTest, LongRunsWrapAnywhere)
{
    PatternEditor editor;
    editor.setFont(EditorFont("IPAGothic"));
    editor.resize(289, 194);
    const QString ordinary =
        QStringLiteral("*4 ミヅレカ\n1110B ; a comment of several words to wrap\n");
    editor.SetText(ordinary);
    EXPECT_FALSE(editor.WrapsAnywhere());

    editor.SetText(ordinary + QString(5000, QLatin1Char('x')) + QStringLiteral(" words after it"));
    EXPECT_TRUE(editor.WrapsAnywhere());
    ExpectRowsAsFullLayout(editor);

    editor.SetText(ordinary);
    EXPECT_FALSE(editor.WrapsAnywhere());
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString(3000, QLatin1Char('y')));
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.WrapsAnywhere());
    ExpectRowsAsFullLayout(editor);
}

TEST(PatternEditorTest, ReplaceRowsIsOneUndoableChangeOfThoseRows)
{
    const struct {
        const char* name;
        QString text;
        int first;
        int count;
        QString replacement;
        QString expected;
    } cases[] = {
        {"one row", "*4\n0001B\n0010B\n", 1, 1, "0011B", "*4\n0011B\n0010B\n"},
        {"rows for more rows", "*4\nLOOP 2\n1\nEND\n2", 1, 3, "1\n1\n3", "*4\n1\n1\n3\n2"},
        {"put in before a row", "*4\n1\n2", 2, 0, "1", "*4\n1\n1\n2"},
        {"after the last row, behind the line break", "*4\n1\n", 2, 0, "2", "*4\n1\n2\n"},
        {"after the last row without a line break", "*4\n1", 2, 0, "2", "*4\n1\n2"},
        {"removed with the line break after them", "*4\n1\n2\n3", 1, 1, "", "*4\n2\n3"},
        {"the last rows removed", "*4\n1\n2", 2, 1, "", "*4\n1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatternEditor editor;
        editor.resize(400, 300);
        editor.SetText(c.text);
        editor.ReplaceRows(c.first, c.count, c.replacement);
        EXPECT_EQ(editor.Text(), c.expected);
        editor.undo();
        EXPECT_EQ(editor.Text(), c.text);
    }
}

}  // namespace
}  // namespace blinkcheck
