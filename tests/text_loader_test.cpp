/*
 * Checks how TextLoader cuts a long text into pieces and feeds them to a PatternEditor. PieceEnd
 * is tested by itself; the other tests run Load on a real editor while a LoadWatch records the
 * signals. Load puts the first piece in before it returns and the rest follow from the event loop,
 * so the tests look at the state right after Load and then wait for the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <vector>

#include "PatternEditor.h"
#include "TextLoader.h"

namespace blinkcheck {
namespace {

constexpr qsizetype kPiece = TextLoader::kPieceChars;

// `count` lines of `width` characters, each with its line break.
QString Lines(int count, int width)
{
    // The break counts towards the width, so the result has exactly count * width characters;
    // width must be at least 1.
    QString line(width - 1, QLatin1Char('x'));
    line += QLatin1Char('\n');
    return line.repeated(count);
}

TEST(TextLoaderTest, PiecesEndAtLineBreaks)
{
    const QString hundreds = Lines(3000, 100);  // 300,000 characters
    // The first break is at index kPiece + 100, so the piece ends just after it, at kPiece + 101,
    // and leaves "yz" for the next.
    const QString longLine = QString(kPiece + 100, QLatin1Char('x')) + QStringLiteral("\nyz");
    // The integer division rounds down to a whole number of 100-character lines: a piece of 1,050
    // would end at 1,000. Starting at 100 moves that end by 100.
    const struct {
        const char* name;
        QString text;
        qsizetype from;
        qsizetype end;
    } cases[] = {
        {"a text of one piece ends at its end", QString(kPiece, QLatin1Char('x')), 0, kPiece},
        {"after the last line break within a piece", hundreds, 0, kPiece / 100 * 100},
        {"from where the last piece ended", hundreds, 100, kPiece / 100 * 100 + 100},
        {"the rest when it fits", hundreds, hundreds.size() - kPiece, hundreds.size()},
        {"a line longer than a piece goes whole", longLine, 0, kPiece + 101},
        {"a text without a line break goes whole", QString(kPiece + 1, QLatin1Char('x')), 0,
         kPiece + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLoader::PieceEnd(c.text, c.from), c.end);
    }
}

// What a load says while it runs.
struct LoadWatch {
    std::vector<bool> loadingChanges;
    std::vector<int> percents;
};

// The lambdas keep references to both arguments, so the watch must be alive whenever the loader
// emits.
void Watch(TextLoader& loader, LoadWatch& watch)
{
    QObject::connect(&loader, &TextLoader::LoadingChanged,
                     [&watch](bool loading) { watch.loadingChanges.push_back(loading); });
    QObject::connect(&loader, &TextLoader::PieceLoaded,
                     [&watch, &loader] { watch.percents.push_back(loader.Percent()); });
}

TEST(TextLoaderTest, ShortTextGoesInAtOnce)
{
    PatternEditor editor;
    TextLoader loader(editor);
    LoadWatch watch;
    Watch(loader, watch);
    loader.Load(QStringLiteral("*2a\n01B\n"));
    EXPECT_FALSE(loader.Loading());
    EXPECT_EQ(editor.Text(), QStringLiteral("*2a\n01B\n"));
    EXPECT_TRUE(watch.loadingChanges.empty());
    EXPECT_EQ(loader.Percent(), 100);
}

TEST(TextLoaderTest, LargeTextGoesInPieceByPieceWithUndoOff)
{
    PatternEditor editor;
    TextLoader loader(editor);
    LoadWatch watch;
    Watch(loader, watch);
    const QString text = Lines(10000, 80);  // a little over three pieces
    loader.Load(text);

    ASSERT_TRUE(loader.Loading());
    EXPECT_EQ(editor.Text(), text.left(TextLoader::PieceEnd(text, 0)));
    EXPECT_FALSE(editor.isUndoRedoEnabled()) << "a part of the text is no step to undo to";
    EXPECT_EQ(watch.loadingChanges, std::vector<bool>({true}));
    EXPECT_GT(loader.Percent(), 0);
    EXPECT_LT(loader.Percent(), 100);

    // Waiting runs the event loop, without which the later pieces would not go in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loader.Loading(); }, 20000));
    EXPECT_EQ(editor.Text(), text);
    EXPECT_TRUE(editor.isUndoRedoEnabled());
    EXPECT_EQ(watch.loadingChanges, std::vector<bool>({true, false}));
    ASSERT_EQ(watch.percents.size(), 3u);
    EXPECT_LT(watch.percents[0], watch.percents[1]);
    EXPECT_EQ(watch.percents.back(), 100);
}

TEST(TextLoaderTest, NewTextEndsTheLoadUnderWay)
{
    const struct {
        const char* name;
        QString second;
        // A short text ends the running load at once, hence the false; a second large text takes
        // over with no change in between, so true is recorded once.
        std::vector<bool> changes;  // LoadingChanged of both loads
    } cases[] = {
        {"a short text", QStringLiteral("*2short\n01B\n"), {true, false}},
        {"another large text", Lines(4000, 90).prepend(QLatin1Char('*')), {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatternEditor editor;
        TextLoader loader(editor);
        LoadWatch watch;
        Watch(loader, watch);
        loader.Load(Lines(10000, 80));
        loader.Load(c.second);
        EXPECT_EQ(watch.loadingChanges, c.changes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loader.Loading(); }, 20000));
        // Gives a piece still queued from the first load time to arrive and spoil the text.
        QTest::qWait(20);
        EXPECT_EQ(editor.Text(), c.second) << "nothing of the first text follows";
        EXPECT_TRUE(editor.isUndoRedoEnabled());
    }
}

}  // namespace
}  // namespace blinkcheck
