/*
 * Checks the error texts of an error core as the window, the command line and the browser page
 * word them. Small builders fill ErrorInfo records; a table pairs such records with text fragments
 * that WindowErrorMessage and EnglishErrorMessage must contain. A second test builds broader sets
 * of records and scans the Japanese texts for stray English words, overlong lines and orphaned
 * characters. The remaining tests pin number grouping, line breaking, the wording of thrown
 * exceptions and the escaping of control characters. The tests share no mutable state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cerrno>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "EnglishMessages.h"
#include "ErrorReport.h"
#include "JapaneseMessages.h"
#include "PatternCompiler.h"
#include "WindowMessages.h"

namespace blinkcheck {
namespace {

ErrorInfo AtLine(ErrorKind kind, int line, std::string text)
{
    ErrorInfo info;
    info.kind = kind;
    info.line = line;
    info.lineText = std::move(text);
    return info;
}

// Changes its own by-value copy and returns it, so a table entry can set extra fields inside an
// initializer list while the argument stays as it was.
ErrorInfo With(ErrorInfo info, auto&& change)
{
    change(info);
    return info;
}

// The path holds Japanese characters, so the file cases also show that a non-ASCII name reaches
// both languages unchanged. The cases pass an errno value in err with FileProblem::System, and
// limit is a byte count for TooLarge.
ErrorInfo FileInfo(ErrorKind kind, FileProblem problem, int err = 0, std::int64_t limit = 0)
{
    return FileErrorInfo(kind, "/work/パターン.txt", problem, err, limit);
}

// Every kind of error: what the window and the command line must say about it.
TEST(MessagesTest, EachKindNamesWhereAndWhatInBothLanguages)
{
    // Two characters plus 58 letters make 60, and "bcdef" brings the line to 65. The Japanese
    // quote must keep the first 60 and put "…" in place of the last five.
    const std::string longLine = "; " + std::string(58, 'a') + "bcdef";
    // The two lists hold fragments that must occur somewhere in the message, not the whole text.
    // wrapRow counts from zero, so 1 must read "折り返し 2 段目", while 0 adds no such note; only the
    // window message takes it.
    struct Case {
        const char* name;
        ErrorInfo info;
        int wrapRow;
        std::vector<QString> japanese;
        std::vector<std::string> english;
    };
    // Some expectations fix formatting as well as wording. The Japanese quote drops leading blanks
    // and turns a tab into a space, while the English quote of "  2B 😀" keeps its blanks. Memory
    // sizes are rounded up to whole MiB: 1481000000 / 1048576 is about 1412.4 and must read 1413.
    const std::vector<Case> cases = {
        {"lamp digit",
         AtLine(ErrorKind::LampDigit, 11, "*Aテスト"),
         0,
         {"12 行目のタイトルに回路数がありません", "「*」のすぐ後", "「*Aテスト」"},
         {"line 12: ", "must be a digit (the lamp count)", "\"*Aテスト\""}},
        {"lamp digit on a wrapped row",
         AtLine(ErrorKind::LampDigit, 11, "*Aテスト"),
         1,
         {"12 行目（折り返し 2 段目）のタイトル"},
         {"line 12: "}},
        {"oversize suffix-H literal",
         With(AtLine(ErrorKind::NumberTooLarge, 2, "  LOOP 123456789H\t; ten"),
              [](ErrorInfo& i) { i.text = "123456789H"; }),
         0,
         {"3 行目の数値「123456789H」が大きすぎます", "FFFFFFFFH", "「LOOP 123456789H ; ten」"},
         {"line 3: ", "\"123456789H\" does not fit in 32 bits"}},
        {"step limit at a LOOP",
         With(AtLine(ErrorKind::TooManySteps, 4, "loop 2147483647"),
              [](ErrorInfo& i) { i.value = i.limit = 16777216; }),
         0,
         {"5 行目の LOOP", "上限の 1677万7216 を超えます", "「loop 2147483647」"},
         {"line 5: ", "more than 16777216 steps", "\"loop 2147483647\""}},
        {"step limit at a step line",
         With(AtLine(ErrorKind::TooManySteps, 4, "1B"),
              [](ErrorInfo& i) { i.value = i.limit = 16777216; }),
         0,
         {"5 行目で、", "1677万7216", "「1B」"},
         {"line 5: ", "16777216"}},
        {"a long line is quoted shortened",
         With(AtLine(ErrorKind::TooManySteps, 0, longLine),
              [](ErrorInfo& i) { i.limit = 16777216; }),
         0,
         {"「; " + QString(58, QLatin1Char('a')) + "…」"},
         {"line 1: "}},
        {"unstorable character",
         With(AtLine(ErrorKind::Unstorable, 2, "  2B 😀"),
              [](ErrorInfo& i) {
                  // For this kind, value carries the code point of the character, which the
                  // messages show both as the character and as U+1F600.
                  i.value = 0x1F600;
                  i.file = "/work/a.txt";
              }),
         0,
         {"次のファイルに保存できませんでした。\n「/work/a.txt」",
          "3 行目の文字「😀」（U+1F600）は、\nShift-JIS", "Shift-JIS", "「2B 😀」"},
         {"line 3: ", "U+1F600", "Shift-JIS", "\"  2B 😀\""}},
        {"file not found",
         FileInfo(ErrorKind::FileRead, FileProblem::System, ENOENT),
         0,
         {"次のファイルを読み込めませんでした。\n「/work/パターン.txt」",
          "ファイルまたはフォルダーが見つかりません"},
         {"cannot read \"/work/パターン.txt\"", "No such file or directory"}},
        {"no permission",
         FileInfo(ErrorKind::FileWrite, FileProblem::System, EACCES),
         0,
         {"次のファイルに保存できませんでした。\n「/work/パターン.txt」", "権限がありません"},
         {"cannot write \"/work/パターン.txt\"", "Permission denied"}},
        {"read-only file system",
         FileInfo(ErrorKind::FileWrite, FileProblem::System, EROFS),
         0,
         {"読み取り専用のファイルシステム"},
         {"Read-only file system"}},
        {"disk full",
         FileInfo(ErrorKind::FileWrite, FileProblem::System, ENOSPC),
         0,
         {"空き容量が足りません"},
         {"No space left"}},
        {"an error number without words of ours is named by its number, not in English",
         FileInfo(ErrorKind::FileWrite, FileProblem::System, ENOEXEC),
         0,
         {"エラー番号 8）"},
         {"Exec format error"}},
        {"a folder",
         FileInfo(ErrorKind::FileRead, FileProblem::Directory),
         0,
         {"を読み込めませんでした", "フォルダーです"},
         {"it is a folder"}},
        {"a named pipe",
         FileInfo(ErrorKind::FileRead, FileProblem::NamedPipe),
         0,
         {"名前付きパイプ"},
         {"named pipe"}},
        {"a character device",
         FileInfo(ErrorKind::FileRead, FileProblem::CharDevice),
         0,
         {"文字デバイス"},
         {"character device"}},
        {"a block device",
         FileInfo(ErrorKind::FileRead, FileProblem::BlockDevice),
         0,
         {"ブロックデバイス"},
         {"block device"}},
        {"a socket",
         FileInfo(ErrorKind::FileRead, FileProblem::Socket),
         0,
         {"ソケット"},
         {"socket"}},
        {"too large",
         FileInfo(ErrorKind::FileRead, FileProblem::TooLarge, 0, 16 * 1024 * 1024),
         0,
         {"大きすぎます", "16 MiB"},
         {"larger than 16 MiB"}},
        {"marked read-only",
         FileInfo(ErrorKind::FileWrite, FileProblem::ReadOnly),
         0,
         {"に保存できませんでした", "読み取り専用に設定されています"},
         {"marked read-only"}},
        {"another user's link in a shared folder",
         FileInfo(ErrorKind::FileWrite, FileProblem::ForeignLink),
         0,
         {"に保存できませんでした", "ほかのユーザーのシンボリックリンク"},
         {"cannot write", "symbolic link of another user in a shared folder"}},
        {"another user's file in a shared folder",
         FileInfo(ErrorKind::FileWrite, FileProblem::ForeignFile),
         0,
         {"ほかのユーザーのファイル"},
         {"belongs to another user"}},
        {"a link where none is followed",
         FileInfo(ErrorKind::FileWrite, FileProblem::Link),
         0,
         {"シンボリックリンクです"},
         {"symbolic link, not followed"}},
        {"held by another program's lock",
         FileInfo(ErrorKind::FileWrite, FileProblem::Locked),
         0,
         {"使用中（ロック中）"},
         {"holds a lock on it"}},
        {"a zero byte is read on",
         AtLine(ErrorKind::ZeroByte, 2, ""),
         0,
         {"3 行目に、値が 0 のバイトがあります", "後ろの行もそのまま読み込みます"},
         {"line 3: a zero byte (NUL) is in this line", "the lines after it are read too"}},
        {"a step out of range names the range",
         With(AtLine(ErrorKind::StepOutOfRange, -1, ""),
              [](ErrorInfo& i) {
                  // value is the number asked for and limit the last one that exists, so 20 with
                  // 16 must name the range 1 to 16.
                  i.value = 20;
                  i.limit = 16;
              }),
         0,
         {"ステップ 20 はありません", "1 から 16 まで"},
         {"step 20 is out of range: the pattern has steps 1..16"}},
        {"a circuit out of range names the range",
         With(AtLine(ErrorKind::CircuitOutOfRange, -1, ""),
              [](ErrorInfo& i) {
                  i.value = 5;
                  i.limit = 4;
              }),
         0,
         {"回路 5 はありません", "1 から 4 まで"},
         {"circuit 5 is out of range: the pattern has circuits 1..4"}},
        {"lines that split a LOOP",
         AtLine(ErrorKind::NotWholeItems, 3, "LOOP 2"),
         0,
         {"4 行目から選んだ行", "LOOP 2"},
         {"line 4: the lines from here do not hold whole steps", "\"LOOP 2\""}},
        {"a number that cannot be rewritten",
         With(AtLine(ErrorKind::LiteralUnwritable, 6, "12B"), [](ErrorInfo& i) { i.value = 10; }),
         0,
         {"7 行目の数値を、同じ書き方で 10 に書き換えられません"},
         {"line 7: the number cannot be rewritten as 10 in its notation: \"12B\""}},
        {"export of an empty pattern",
         AtLine(ErrorKind::ExportEmpty, -1, ""),
         0,
         {"ステップが1つもありません"},
         {"no steps"}},
        {"export without lamps",
         AtLine(ErrorKind::ExportNoLamps, -1, ""),
         0,
         {"回路数が 0"},
         {"lamp count 0"}},
        {"export too long in minutes",
         With(AtLine(ErrorKind::ExportTooLong, -1, ""),
              [](ErrorInfo& i) {
                  // Durations are in milliseconds: 754000 is 754 s, which Japanese must give as 12
                  // minutes 34 seconds and English as plain seconds. The limit of 600000 becomes
                  // 10 minutes in the same way.
                  i.value = 754000;
                  i.limit = 600000;
              }),
         0,
         {"12 分 34 秒", "上限（10 分）"},
         {"754 s", "600 s"}},
        {"export too long in seconds",
         With(AtLine(ErrorKind::ExportTooLong, -1, ""),
              [](ErrorInfo& i) {
                  // At 90.5 s the Japanese text still counts in seconds, and the limit follows it:
                  // 60 秒, not 1 分.
                  i.value = 90500;
                  i.limit = 60000;
              }),
         0,
         {"90.5 秒", "上限（60 秒）"},
         {"90.5 s", "limit of 60 s"}},
        {"export too long under a second",
         With(AtLine(ErrorKind::ExportTooLong, -1, ""),
              [](ErrorInfo& i) {
                  // The languages differ in precision: 330 ms is 0.3 秒 with one decimal in
                  // Japanese but 0.33 s in English.
                  i.value = 330;
                  i.limit = 100;
              }),
         0,
         {"0.3 秒", "上限（0.1 秒）"},
         {"0.33 s", "limit of 0.1 s"}},
        {"export failed",
         With(AtLine(ErrorKind::ExportFailed, -1, ""),
              [](ErrorInfo& i) { i.text = "gif: out of memory"; }),
         0,
         {"GIF の画像を作れませんでした"},
         {"export failed: gif: out of memory"}},
        {"chart too long",
         With(AtLine(ErrorKind::ChartTooLong, -1, ""),
              [](ErrorInfo& i) {
                  // Only the Japanese text groups large numbers: 12000 becomes 1万2000 there and
                  // stays 12000 in English. 8192 is below 10000 and looks the same in both.
                  i.value = 12000;
                  i.limit = 8192;
              }),
         0,
         {"タイミングチャートに描けるのは 8192 ステップまで", "1万2000 ステップ"},
         {"at most 8192 steps, not 12000"}},
        {"GIF side over its limit",
         TooLargeInfo(ExportBound::GifSide, 68000, 65535),
         0,
         {"GIF の画像の1辺が 6万8000 ピクセル", "上限の 6万5535 ピクセル", "電球を減らす"},
         {"a side of 68000 pixels", "GIF limit of 65535 pixels"}},
        {"WebP side over its limit",
         TooLargeInfo(ExportBound::WebpSide, 20400, 16383),
         0,
         {"WebP の画像の1辺が 2万400 ピクセル", "1万6383", "GIF で保存"},
         {"20400 pixels", "WebP limit of 16383 pixels"}},
        {"PNG side over its limit",
         TooLargeInfo(ExportBound::PngSide, 1278016, 1000000),
         0,
         {"PNG の画像の1辺が 127万8016 ピクセル", "100万", "SVG で保存"},
         {"1278016 pixels", "PNG limit of 1000000 pixels"}},
        {"frame over the pixel budget",
         TooLargeInfo(ExportBound::FramePixels, 487424000, 33554432),
         0,
         {"1コマが 4億8742万4000 ピクセル", "上限の 3355万4432 ピクセル"},
         {"a frame of 487424000 pixels", "limit of 33554432 pixels"}},
        {"chart over the pixel budget",
         TooLargeInfo(ExportBound::ChartPixels, 225464320, 33554432),
         0,
         {"タイミングチャートの画像が 2億2546万4320 ピクセル", "3355万4432",
          "1段のステップ数を増やす"},
         {"chart picture of 225464320 pixels", "limit of 33554432 pixels"}},
        {"WebP over its memory budget",
         TooLargeInfo(ExportBound::WebpMemory, 1481000000, 1073741824),
         0,
         {"約 1413 MiB", "上限の 1024 MiB", "GIF で保存"},
         {"about 1413 MiB", "limit of 1024 MiB"}},
        {"out of memory in an encoder",
         With(AtLine(ErrorKind::ExportNoMemory, -1, ""), [](ErrorInfo& i) { i.text = "GIF"; }),
         0,
         {"GIF の画像を作るためのメモリが足りません"},
         {"not enough memory to encode the GIF"}},
        {"out of memory for the chart picture",
         With(AtLine(ErrorKind::ExportNoMemory, -1, ""), [](ErrorInfo& i) { i.text = "chart"; }),
         0,
         {"タイミングチャートの画像を作るためのメモリ"},
         {"not enough memory to encode the chart"}},
    };
    // EXPECT lets the loop go on after a missing fragment, so one run reports all the gaps, and
    // the trace names the case they belong to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ja = WindowErrorMessage(c.info, c.wrapRow);
        for (const QString& part : c.japanese) {
            EXPECT_TRUE(ja.contains(part))
                << ja.toStdString() << "\n  lacks " << part.toStdString();
        }
        const std::string en = EnglishErrorMessage(c.info);
        for (const std::string& part : c.english) {
            EXPECT_NE(en.find(part), std::string::npos) << en << "\n  lacks " << part;
        }
    }
}

// What a Japanese message may hold in ASCII letters besides the user's own text: formats,
// the pattern language's words and units a sign maker reads.
bool AllowedAsciiWord(const std::string& word)
{
    // The entries are pure runs of letters because EnglishWords splits at anything else. That is
    // why Shift-JIS needs the two entries "Shift" and "JIS", and FFFFFFFFH can stand as one.
    static const std::set<std::string> kAllowed = {"GIF", "WebP",      "PNG",   "SVG", "LOOP",
                                                   "END", "MiB",       "KiB",   "ZIP", "NUL",
                                                   "JIS", "FFFFFFFFH", "Shift", "Tab", "Esc"};
    // Runs of one or two letters pass unchecked. This covers the pieces of "U+1F600", which splits
    // into "U" and "F", and the empty word that EnglishWords hands over between two neighbouring
    // non-letters.
    return word.size() < 3 || kAllowed.count(word) != 0;
}

// ASCII words of `message` that no user reads as Japanese, with the user's texts cut out.
std::vector<std::string> EnglishWords(std::string message,
                                      const std::vector<std::string>& userTexts)
{
    for (const std::string& text : userTexts) {
        // The search starts again from the front after each cut, until no copy is left. An empty
        // text must be skipped: it would be found at 0 forever, and erasing nothing would never
        // end the loop.
        for (auto at = message.find(text); !text.empty() && at != std::string::npos;
             at = message.find(text)) {
            message.erase(at, text.size());
        }
    }
    std::vector<std::string> words;
    std::string word;
    // The added space ends a word that stands at the very end of the message; without it that word
    // would never be checked.
    for (const char ch : message + " ") {
        // Explicit ranges keep the test independent of the locale. The bytes of a multi-byte UTF-8
        // character lie outside both ranges, so Japanese text merely separates words.
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
            word += ch;
        } else {
            if (!AllowedAsciiWord(word)) words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Every kind the core raises, including those added later: a kind the core names in
// DescribeError is a kind the window must word.
std::vector<ErrorKind> EveryErrorKind()
{
    std::vector<ErrorKind> kinds;
    for (int k = 0;; ++k) {
        ErrorInfo info;
        info.kind = static_cast<ErrorKind>(k);
        // rfind with position 0 is a starts-with test. A description starting with "Error" is
        // taken as the fallback for an unnamed kind and ends the count, so the kinds must be
        // numbered from 0 without gaps, and no real description may start with that word.
        if (DescribeError(info).rfind("Error", 0) == 0) break;
        kinds.push_back(info.kind);
    }
    return kinds;
}

TEST(MessagesTest, EveryJapaneseMessageIsJapaneseWithAWayOut)
{
    const std::vector<ErrorKind> kinds = EveryErrorKind();
    // ASSERT, because a count that stopped too early would leave the checks below with little or
    // nothing to examine and still pass.
    ASSERT_GE(kinds.size(), 11U);
    std::vector<ErrorInfo> infos;
    for (const ErrorKind kind : kinds) {
        ErrorInfo info = AtLine(kind, 4, "*Xユーザーの行");
        // ExportFailed gets an English encoder text that is not cut out as user text later, so the
        // test fails if the Japanese message passes it on. The other kinds get a marker that may
        // be shown.
        info.text = kind == ErrorKind::ExportFailed ? "GIF: EGifPutLine failed" : "USERTEXT";
        // One value has to serve all kinds: it is a valid code point where a character is meant
        // and an ordinary number elsewhere.
        info.value = 0x1F600;
        info.limit = 16777216;
        // An empty file name makes the Unstorable message do without a path; the table in the
        // first test covers the same kind with one.
        info.file = kind == ErrorKind::Unstorable ? "" : "/tmp/userfile.txt";
        infos.push_back(info);
    }
    // Walks the enum by number and relies on Locked being its last value. An enumerator added
    // after it is reached only if this bound moves too. Reading and writing are worded separately,
    // so both are tried.
    for (int problem = 0; problem <= static_cast<int>(FileProblem::Locked); ++problem) {
        for (const ErrorKind kind : {ErrorKind::FileRead, ErrorKind::FileWrite}) {
            infos.push_back(FileInfo(kind, static_cast<FileProblem>(problem), EACCES, 1 << 24));
        }
    }
    // The same rule holds here: WebpMemory must stay the last bound, or later ones go untested.
    for (int bound = 0; bound <= static_cast<int>(ExportBound::WebpMemory); ++bound) {
        infos.push_back(TooLargeInfo(static_cast<ExportBound>(bound), 987654321, 33554432));
    }
    // Runs through error numbers 1 to 133, with or without wording of their own. A number without
    // one must fall back to the number itself, as ENOEXEC does in the first test, since the
    // system's English text would be caught as stray words.
    for (int err = 1; err < 134; ++err) {
        infos.push_back(FileInfo(ErrorKind::FileWrite, FileProblem::System, err));
    }
    for (const ErrorInfo& info : infos) {
        SCOPED_TRACE(DescribeError(info));
        const std::string message = ja::JapaneseErrorMessage(info);
        // The general text for unexpected errors counts as a failure here: it would mean that this
        // record has no wording of its own.
        EXPECT_NE(message, ja::UnexpectedErrorMessage());
        // The user's line, literal and file name may be anything; the rest is ours.
        const std::vector<std::string> user = {
            "*Xユーザーの行", info.kind == ErrorKind::ExportFailed ? "" : "USERTEXT", info.file};
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the offending words.
        EXPECT_EQ(EnglishWords(message, user), std::vector<std::string>{}) << message;
        // Short enough lines that a message box never wraps them and orphans a character.
        for (const QString& line : QString::fromStdString(message).split(QLatin1Char('\n'))) {
            qsizetype columns = 0;
            // Approximates display width per UTF-16 unit: from U+1100 up counts two columns, below
            // that one. A full line thus holds 30 Japanese characters. A character outside the
            // basic plane takes two surrogates and counts four, which errs on the strict side.
            for (const QChar ch : line) columns += ch.unicode() >= 0x1100 ? 2 : 1;
            EXPECT_LE(columns, 60) << line.toStdString();
            // Catches a last line with nothing but "。" or one character before it, such as "す。".
            EXPECT_FALSE(line.size() <= 2 && line.endsWith(QStringLiteral("。")))
                << line.toStdString();
        }
    }
    // These two texts take no ErrorInfo, so there is no user text to cut out and nothing in them
    // is excused.
    for (const std::string& message : {ja::OutOfMemoryMessage(), ja::UnexpectedErrorMessage()}) {
        EXPECT_EQ(EnglishWords(message, {}), std::vector<std::string>{}) << message;
    }
    // And what only the browser page says.
    const std::vector<std::string> keys = ja::PageWordKeys();
    // Guards the loop below, which would pass without checking anything if the list of keys were
    // empty.
    EXPECT_GE(keys.size(), 13U);
    for (const std::string& key : keys) {
        EXPECT_EQ(EnglishWords(ja::PageWords(key), {}), std::vector<std::string>{}) << key;
    }
    // An unknown key must give an empty string, not an exception or the key itself.
    EXPECT_EQ(ja::PageWords("no such key"), "");
    // The window's grid and the page's name a cell with the same words.
    EXPECT_EQ(ja::GridCellName(16777216, 8), "ステップ 16777216 回路 8");
    // The page gets the pattern with %1 for the step and %2 for the circuit. Cell names keep the
    // plain digits, 16777216, without the grouping that NumberText applies.
    EXPECT_EQ(ja::PageWords("gridCell"), "ステップ %1 回路 %2");
}

TEST(MessagesTest, NumbersAreCountedInGroupsOfFourAndLongLinesBreakBetweenPhrases)
{
    // Groups are split at 万 (10000) and 億 (100000000): 16777216 is 1677 times 10000 plus 7216.
    // Groups of zero are left out, so 100000000 is just 1億, and the sign goes in front. 4294967295
    // shows that values beyond a signed 32-bit int work.
    const std::pair<std::int64_t, const char*> numbers[] = {{0, "0"},
                                                            {8192, "8192"},
                                                            {10000, "1万"},
                                                            {16777216, "1677万7216"},
                                                            {100000000, "1億"},
                                                            {4294967295, "42億9496万7295"},
                                                            {-12000, "-1万2000"}};
    for (const auto& [value, text] : numbers) {
        EXPECT_EQ(ja::NumberText(value), text);
    }
    // A break falls after the last "、" that fits, never inside the last words.
    EXPECT_EQ(ja::BreakLongLines("あいうえお、かきくけこ、さしすせそ。", 24),
              "あいうえお、かきくけこ、\nさしすせそ。");
    // Existing line breaks, the empty line included, are kept, and each line is measured by
    // itself. The last one needs 14 columns; it breaks before the opening bracket, leaving 6
    // columns and then exactly 8.
    EXPECT_EQ(ja::BreakLongLines("short\n\nあいう「えお」", 8), "short\n\nあいう\n「えお」");
    // With no phrase boundary to use, the text is cut wherever the width is reached: 8 columns
    // hold four characters, so ten of them fall into 4, 4 and 2.
    EXPECT_EQ(ja::BreakLongLines("あいうえおかきくけこ", 8), "あいうえ\nおかきく\nけこ");
}

TEST(MessagesTest, ReportWordsCoreErrorsInJapaneseAndNeverShowsWhat)
{
    ErrorInfo info = AtLine(ErrorKind::LampDigit, 2, "*x");
    EXPECT_TRUE(ErrorText(PatternError(info)).startsWith(QStringLiteral("3 行目のタイトル")));
    // The wrapped row travels inside the exception and counts from zero like the line, so 2 must
    // read as row 3.
    EXPECT_TRUE(ErrorText(WrappedRowError(info, 2))
                    .startsWith(QStringLiteral("3 行目（折り返し 3 段目）のタイトル")));
    // An exception that carries no ErrorInfo gets the general text, and its what() string "plain"
    // must not reach the user.
    EXPECT_EQ(ErrorText(std::runtime_error("plain")),
              QString::fromStdString(ja::UnexpectedErrorMessage()));
    // bad_alloc is a std::exception too, so it has to be told apart before the general text is
    // chosen.
    EXPECT_EQ(ErrorText(std::bad_alloc()), QString::fromStdString(ja::OutOfMemoryMessage()));
}

TEST(MessagesTest, ControlCharactersAreEscapedForTheTerminal)
{
    // ESC, BEL, DEL and 0x01 must turn into visible \xHH text with two uppercase hex digits, so a
    // terminal prints them instead of acting on them. The "[31m" after ESC is ordinary text and
    // stays.
    EXPECT_EQ(EscapeControls("a\x1B[31mb\x07\x7F\x01"), "a\\x1B[31mb\\x07\\x7F\\x01");
    // A tab is the control character that is let through, and the bytes of UTF-8 characters, all
    // 0x80 or above, must not be mistaken for controls.
    EXPECT_EQ(EscapeControls("tab\tstays, テスト stays"), "tab\tstays, テスト stays");
    // The escaping must also reach a pattern line quoted inside a full English message; here the
    // line holds a sequence that would set a terminal's title.
    EXPECT_NE(EnglishErrorMessage(AtLine(ErrorKind::LampDigit, 0, "*\x1B]0;x\x07"))
                  .find("\"*\\x1B]0;x\\x07\""),
              std::string::npos);
}

}  // namespace
}  // namespace blinkcheck
