#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <string_view>
#include <vector>

#include "PatternEditor.h"
#include "ShiftJis.h"
#include "row_layout_reference.h"

namespace blinkcheck {
namespace {

using testing::EditorFont;
using testing::FullLayoutRows;
using testing::RandomText;
using testing::ReferenceRow;

// Checks every way the editor gives its rows against the reference.
void ExpectRowsAsFullLayout(PatternEditor& editor)
{
    const std::vector<ReferenceRow> expected =
        FullLayoutRows(*editor.document(), editor.RowWidth());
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

// The rows follow the editor's width as it is resized, and its font.
TEST(PatternEditorTest, RowsFollowTheEditorsWidthAndFont)
{
    PatternEditor editor;
    editor.setFont(EditorFont("IPAGothic"));
    editor.resize(289, 194);
    RandomText random(1);
    editor.SetText(random.Text(60));
    ExpectRowsAsFullLayout(editor);
    for (const int width : {60, 140, 517, 289}) {
        SCOPED_TRACE("width " + std::to_string(width));
        editor.resize(width, 194);
        ExpectRowsAsFullLayout(editor);
    }
    editor.setFont(EditorFont("IPAPGothic"));
    ExpectRowsAsFullLayout(editor);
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

TEST(PatternEditorTest, ApplyChangesIsOneUndoableChangeAtPlacesOfTheTextBefore)
{
    const struct {
        const char* name;
        QString text;
        std::vector<EditorChange> changes;
        QString expected;
    } cases[] = {
        {"a part of a row, the rest kept", "*4\n0001B ; \U0001F389\n", {{1, 2, 1, 3, u"1"}},
         "*4\n0011B ; \U0001F389\n"},
        {"several, each at its place before the others", "*4\n1\n2\n3",
         {{1, 0, 1, 1, u"4\n5"}, {3, 0, 3, 1, u"6"}}, "*4\n4\n5\n2\n6"},
        {"a row after the last, behind the line break", "*4\n1\n", {{1, 1, 1, 1, u"\n2"}},
         "*4\n1\n2\n"},
        {"rows removed with their line break", "*4\n1\n2\n3", {{1, 0, 3, 0, u""}}, "*4\n3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatternEditor editor;
        editor.resize(400, 300);
        editor.SetText(c.text);
        editor.ApplyChanges(c.changes);
        EXPECT_EQ(editor.Text(), c.expected);
        editor.undo();
        EXPECT_EQ(editor.Text(), c.text);
    }
}

}  // namespace
}  // namespace blinkcheck
