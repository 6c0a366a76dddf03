// The window's events on large pattern libraries: a tab switch (compile of the selected
// entry from the editor's rows) against the same compile from a plain line list, the
// next tab switch after one typed character, and the selector's refresh when it opens.
// Run on the offscreen platform; the window is never shown.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <chrono>
#include <memory>
#include <string>

#include "MainWindow.h"
#include "PatternCompiler.h"
#include "PatternEditor.h"
#include "PatternSelector.h"
#include "ShiftJis.h"

namespace blinkcheck {
namespace {

// The application the widgets need, made on first use on the offscreen platform.
void EnsureApplication()
{
    static std::unique_ptr<QApplication> app;
    if (app == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "blinkcheck-bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
}

// A pattern library of `lines` lines, a pattern every 10 lines, each with a comment.
QString Library(int lines)
{
    QString text;
    text.reserve(lines * 12);
    // Lines 1..9 of every pattern; line 0 is its title.
    static const QString kBody[] = {
        QStringLiteral("LOOP 4"),      QStringLiteral("    1110B\t;"), QStringLiteral("    1101B"),
        QStringLiteral("    1011B"),   QStringLiteral("    0111B"),    QStringLiteral("END"),
        QStringLiteral("   0000B\t;"), QStringLiteral("   1111B\t;"),  QString(),
    };
    for (int i = 0; i < lines; ++i) {
        text += i % 10 == 0 ? QStringLiteral("*4パターン%1 ; 標準").arg(i / 10) : kBody[i % 10 - 1];
        if (i + 1 < lines) text += QLatin1Char('\n');
    }
    return text;
}

// The window with the library loaded and the display started, its middle entry selected.
std::unique_ptr<MainWindow> WindowWith(int lines)
{
    EnsureApplication();
    auto window = std::make_unique<MainWindow>();
    window->patternEditor->SetText(Library(lines));
    window->OnEditorPageFirstPaint();
    window->patternSelector->setCurrentIndex(window->patternSelector->count() / 2);
    return window;
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
}

// Baseline: the compile of the middle pattern from the file's lines, read once.
void BM_CompileFromLineList(benchmark::State& state)
{
    EnsureApplication();
    const int count = static_cast<int>(state.range(0));
    const std::string bytes = EncodeCp932Lossy(Library(count).toStdU16String());
    const ByteLines lines(bytes);
    const int start = (count / 10 / 2) * 10;
    PlaybackState playback;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompilePattern(lines, start, playback));
    }
    if (playback.pattern.size() != 18) state.SkipWithError("wrong step count");
}
BENCHMARK(BM_CompileFromLineList)->Apply(Sizes);

// A switch to the display tab on an unchanged text.
void BM_TabSwitch(benchmark::State& state)
{
    const auto window = WindowWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window->OnTabChanged();
    }
    if (window->Playback().pattern.size() != 18) state.SkipWithError("wrong step count");
}
BENCHMARK(BM_TabSwitch)->Apply(Sizes);

// Types a character into a comment of the selected pattern, or takes the one typed last
// away, so that the line stays as long.
void TypeOrErase(QTextCursor& cursor, bool& typed)
{
    if (typed) {
        cursor.deletePreviousChar();
    } else {
        cursor.insertText(QStringLiteral("x"));
    }
    typed = !typed;
}

// One character typed into a comment of the selected pattern, then a tab switch. Only the
// tab switch is timed: the typing is Qt's own work (BM_Typing), of which the row index
// takes one paragraph's layout.
void BM_TabSwitchAfterTyping(benchmark::State& state)
{
    const auto window = WindowWith(static_cast<int>(state.range(0)));
    QTextDocument* document = window->patternEditor->document();
    const QTextBlock block = document->findBlockByNumber(document->blockCount() / 2 + 7);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    bool typed = false;
    for (auto _ : state) {
        TypeOrErase(cursor, typed);
        // Timed by hand: pausing the benchmark's own timer costs more than a tab switch.
        const auto start = std::chrono::steady_clock::now();
        window->OnTabChanged();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (window->Playback().pattern.size() != 18) state.SkipWithError("wrong step count");
}
BENCHMARK(BM_TabSwitchAfterTyping)->Apply(Sizes)->UseManualTime();

// The typing alone: Qt's insertion and the row index's update of that paragraph.
void BM_Typing(benchmark::State& state)
{
    const auto window = WindowWith(static_cast<int>(state.range(0)));
    QTextDocument* document = window->patternEditor->document();
    const QTextBlock block = document->findBlockByNumber(document->blockCount() / 2 + 7);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    bool typed = false;
    for (auto _ : state) {
        TypeOrErase(cursor, typed);
    }
}
BENCHMARK(BM_Typing)->Apply(Sizes);

// The selector's own work when its list opens on an unchanged text (Qt's drawing of the
// list not included).
void BM_OpenSelector(benchmark::State& state)
{
    const auto window = WindowWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window->OnSelectorOpening();
    }
    if (window->patternSelector->count() != state.range(0) / 10) state.SkipWithError("wrong count");
}
BENCHMARK(BM_OpenSelector)->Apply(Sizes);

// The first refresh after a new text: the row index built and every row read for titles,
// as at start-up. Qt's own setPlainText is not timed.
void BM_FirstListing(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const auto window = WindowWith(1);
    const QString text = Library(lines);
    for (auto _ : state) {
        state.PauseTiming();
        window->patternEditor->SetText(text);
        state.ResumeTiming();
        window->OnSelectorOpening();
    }
    if (window->patternSelector->count() != lines / 10) state.SkipWithError("wrong count");
}
BENCHMARK(BM_FirstListing)->Apply(Sizes);

}  // namespace
}  // namespace blinkcheck
