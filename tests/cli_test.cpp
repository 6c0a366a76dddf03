/*
 * Runs the built command-line program as a separate process and checks its exit status, its two
 * output streams and the files it leaves behind. The fixture gives a test its own temporary folder
 * holding a sample pattern text; Run stores the input there, starts the program through the shell
 * and reads the captured streams back. Across the tables, status 0 means done, 1 a pattern that
 * failed or warnings counted as errors, 2 bad arguments, unusable files or exceeded limits, and 3
 * no pattern to work on. The termination test forks by itself, because it needs the process id to
 * send a signal.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "default_text.h"

namespace blinkcheck {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Holds -1 when std::system reports no normal exit, a value that no table expects.
    int status;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("blinkcheck-cli-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // The file ends with one more CR LF than the text itself; tests that feed the same text
        // through standard input pass it without that ending.
        WriteFile("default.txt", testdata::DefaultText() + "\r\n");
    }
    // Runs after a failed ASSERT too. remove_all deletes a symbolic link itself and not what it
    // points to, which matters for the test that plants one.
    void TearDown() override { fs::remove_all(dir_); }

    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const fs::path p = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the program can read the whole file right away. Binary mode keeps CR, LF and zero bytes
        // as given.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    // A file that cannot be opened reads as an empty string, so a missing output shows up as a
    // failed comparison and not as an exception.
    static std::string ReadFile(const fs::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    // Runs the real binary in Dir with Args (already shell-quoted) and Stdin as input.
    RunResult Run(const std::string& args, const std::string& stdinBytes = "")
    {
        // Written even when empty, so the program meets an end of file and never waits for a
        // terminal. The files stdin, stdout and stderr stay in the folder, and tests that list its
        // contents have to expect them.
        WriteFile("stdin", stdinBytes);
        // The redirections belong to the command after "&&", so they open in the test's folder.
        // The arguments go to the shell unquoted: a "$" or a control character in them needs its
        // own quoting by the caller.
        const std::string cmd = "cd '" + dir_.string() +
                                "' && '" BLINKCHECK_BINARY_DIR "/cli/blinkcheck-cli' " + args +
                                " <stdin >stdout 2>stderr";
        const int raw = std::system(cmd.c_str());
        // Both captures are read before the next run, which overwrites the same two files.
        RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir_ / "stdout"),
                    ReadFile(dir_ / "stderr")};
        return r;
    }

    fs::path dir_;
};

TEST_F(CliTest, ExitStatusSaysWhatHappened)
{
    WriteFile("bad-digit.txt", "; header\r\n*X name\r\n1\r\n");
    WriteFile("oversize.txt", "*4\nLOOP 2\n  123456789H\nEND\n");
    WriteFile("too-long.txt", "*4\rLOOP 2147483647\rLOOP 2147483647\r1\r");
    WriteFile("last-line.txt", "1\r\n*4 only a title\r\n");
    WriteFile("no-title.txt", "LOOP 2\r\n1\r\nEND\r\n");
    // Opening a pipe for reading blocks until somebody opens it for writing. No one does here, so
    // a program that did not look at the file type first would hang the test.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.txt").c_str(), 0600), 0);
    // The input with a zero byte is built with an explicit length, since a string made from a
    // plain literal would end at that byte. Its case also shows that a warning leaves the status
    // at 0.
    const struct {
        const char* name;
        std::string args;
        std::string input;
        int status;
        std::string errHas;  // part of the message on standard error
    } cases[] = {
        {"titles of a file", "titles default.txt", "", 0, ""},
        {"compile from standard input", "compile -", testdata::DefaultText(), 0, ""},
        {"a bad lamp digit names its line", "compile bad-digit.txt", "", 1,
         "bad-digit.txt: line 2: "},
        {"an oversize literal names its line", "compile oversize.txt", "", 1, "line 3: "},
        {"a too long expansion names the inner LOOP", "compile too-long.txt", "", 1, "line 3: "},
        {"an error in a later pattern with --start", "compile - --start 2", "*1\n1\n*Z\n1\n", 1,
         "line 3: "},
        {"missing file", "compile missing.txt", "", 2, "cannot read \"missing.txt\": No such file"},
        {"directory as file", "titles .", "", 2, "cannot read \".\": it is a folder"},
        {"named pipe without a writer is refused at once", "titles pipe.txt", "", 2,
         "cannot read \"pipe.txt\": it is a named pipe"},
        {"unknown command", "list default.txt", "", 2, "unknown command"},
        {"no file", "compile", "", 2, "needs a FILE"},
        {"unknown option", "compile default.txt --fast", "", 2, "--fast"},
        {"unknown format", "compile default.txt --format xml", "", 2, "xml"},
        {"c format is for compile only", "titles default.txt --format c", "", 2, "format \"c\""},
        {"start line 0", "compile default.txt --start 0", "", 2, "--start"},
        {"start line not a number", "compile default.txt --start x", "", 2, "--start"},
        {"start without a value", "compile default.txt --start", "", 2, "--start"},
        {"title on the last line", "compile last-line.txt", "", 3, "line 2"},
        {"no title at all", "compile no-title.txt", "", 3, "no pattern title"},
        {"start after the last title", "compile default.txt --start 49", "", 3, "line 49"},
        {"empty standard input", "compile -", "", 3, "no pattern title"},
        {"a zero byte is said, and the text goes on", "titles -",
         std::string("*4 a\r\n1\r\nx\0y\r\n*3 b\r\n1\r\n", 23), 0,
         "<stdin>: warning: line 3: a zero byte (NUL) is in this line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << r.err;
        // An empty errHas is found at position 0, so those rows make no demand on the error text.
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        // Nothing may reach standard output on failure, so a reader of a pipe never takes a
        // partial result for a complete one.
        if (c.status != 0) {
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
}

TEST_F(CliTest, EditChangesOnlyThatPatternsLines)
{
    // The patterns share these first three lines and a following pattern, which the expected texts
    // repeat byte for byte. LOOP 2 over two lines gives steps 1 to 4, and step numbers in the
    // arguments count these expanded steps, not the lines.
    const std::string head = "; lib\r\n*4 chase\r\nLOOP 2 ; twice\r\n";
    const std::string other = "*2 b\n1\n";
    WriteFile("chase.txt", head + "  1110B\r\n  0DH ; two\r\nEND\r\n" + other);
    // In --toggle 3:1, step 3 is the first line in its second pass, and circuit 1 is the lowest
    // bit: 1110B becomes 1111B for both passes. --toggle-once 4:2 changes one pass only, so the
    // loop is written out and just the last 0DH (1101) becomes 0FH (1111). Rotating by -1 moves
    // each bit one place down, with the lowest returning at the top: 1101 becomes 1110, or 0EH.
    const struct {
        const char* name;
        std::string args;
        std::string expected;  // the whole file written
    } cases[] = {
        {"toggle every pass", "edit chase.txt --toggle 3:1",
         head + "  1111B\r\n  0DH ; two\r\nEND\r\n" + other},
        // The LOOP's comment stays on a line of its own where no LOOP is left.
        {"toggle one pass", "edit chase.txt --toggle-once 4:2",
         "; lib\r\n*4 chase\r\n; twice\r\n  1110B\r\n  0DH ; two\r\n  1110B\r\n  0FH ; two\r\n" +
             other},
        {"set in any notation", "edit chase.txt --set 1:\\$0F",
         head + "  1111B\r\n  0DH ; two\r\nEND\r\n" + other},
        {"insert after", "edit chase.txt --insert-after 2",
         head + "  1110B\r\n  0DH ; two\r\n  0DH\r\nEND\r\n" + other},
        {"delete", "edit chase.txt --delete 1", head + "  0DH ; two\r\nEND\r\n" + other},
        {"mirror", "edit chase.txt --mirror",
         head + "  0111B\r\n  0BH ; two\r\nEND\r\n" + other},
        {"rotate", "edit chase.txt --rotate=-1",
         head + "  0111B\r\n  0EH ; two\r\nEND\r\n" + other},
        {"invert", "edit chase.txt --invert",
         head + "  0001B\r\n  02H ; two\r\nEND\r\n" + other},
        {"reverse", "edit chase.txt --reverse",
         head + "  0DH ; two\r\n  1110B\r\nEND\r\n" + other},
        // Two passes of two steps take four lines either way: written out, without a LOOP.
        {"compact", "edit chase.txt --compact",
         "; lib\r\n*4 chase\r\n1110B\r\n1101B\r\n1110B\r\n1101B\r\n" + other},
        {"the pattern at --start", "edit chase.txt --start 3 --toggle 1:2",
         head + "  1110B\r\n  0DH ; two\r\nEND\r\n*2 b\n3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without -o the edited text goes to standard output and chase.txt stays as it was, so
        // each row starts from the same input.
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.expected);
    }
    // -o writes through the safe save, the same file allowed.
    const RunResult saved = Run("edit chase.txt --toggle 3:1 -o chase.txt");
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(saved.out.empty());
    EXPECT_EQ(ReadFile(dir_ / "chase.txt"), cases[0].expected);
}

TEST_F(CliTest, EditWritesACountInTheBinaryPrefixNotation)
{
    // Three passes lose their first one: it is written out as 0 above the loop, and the remaining
    // count 2 appears as 0b10, in the notation the 3 had. The comment stays with the LOOP.
    WriteFile("prefix.txt", "*1 t\r\nLOOP 0b11 ; c\r\n1\r\nEND\r\n");
    const RunResult r = Run("edit prefix.txt --toggle-once 1:1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "*1 t\r\n0\r\nLOOP 0b10 ; c\r\n1\r\nEND\r\n");
}

TEST_F(CliTest, EditSetTakesAValueInEveryNotationOfTheLanguage)
{
    WriteFile("set.txt", "*4 s\r\n  0000B ; keep\r\n");
    // The line keeps its own binary notation whatever notation the value comes in, and at least
    // its four digits: 11B becomes 0011B. A value that needs more digits widens the line, as 255
    // does with eight. In "\\$0E" the backslash that remains after C++ keeps the shell from
    // expanding $0.
    const struct {
        const char* value;
        std::string step;  // the step line written, in the notation it had
    } cases[] = {
        {"1110B", "  1110B ; keep"}, {"0EH", "  1110B ; keep"},  {"0eh", "  1110B ; keep"},
        {"11B", "  0011B ; keep"},   {"\\$0E", "  1110B ; keep"}, {"0x0E", "  1110B ; keep"},
        {"0b1110", "  1110B ; keep"}, {"14", "  1110B ; keep"},   {"255", "  11111111B ; keep"},
        {"0", "  0000B ; keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const RunResult r = Run(std::string("edit set.txt --set 1:") + c.value);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "*4 s\r\n" + c.step + "\r\n");
    }
}

TEST_F(CliTest, EditSetRefusesAnythingButOneNumberOfAStep)
{
    WriteFile("set.txt", "*4 s\r\n  0000B ; keep\r\n");
    // These cover the ways a value can miss: past 255, negative, an unknown suffix, text after the
    // suffix, a hex number that starts with a letter, more than 32 bits, and a prefix without
    // digits. FFH is refused here, while in a pattern file the check command only warns of it.
    for (const char* value : {"256", "0x100", "-1", "12X", "1110B2", "FFH", "123456789H", "0x"}) {
        SCOPED_TRACE(value);
        const RunResult r = Run(std::string("edit set.txt --set 1:") + value);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("VALUE needs a number in 0..255 (1110B, 0EH, $0E, 0x0E, 0b1110 or 14)"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(CliTest, EditRefusesWhatIsOutOfRangeNamingTheRange)
{
    // One line inside LOOP 2 makes two steps, which is why step 3 is out of range and the message
    // says 1..2. The circuit limit 4 comes from the digit in the title.
    WriteFile("chase.txt", "*4 chase\r\nLOOP 2\r\n1110B\r\nEND\r\n");
    WriteFile("bad.txt", "*4 bad\r\n123456789H\r\n");
    const struct {
        const char* name;
        std::string args;
        int status;
        std::string errHas;
    } cases[] = {
        {"a step past the end", "edit chase.txt --toggle 3:1", 2,
         "step 3 is out of range: the pattern has steps 1..2"},
        {"step 0", "edit chase.txt --delete 0", 2, "steps 1..2"},
        {"a circuit past the title's", "edit chase.txt --toggle-once 1:5", 2,
         "circuit 5 is out of range: the pattern has circuits 1..4"},
        {"a value past a step", "edit chase.txt --set 1:256", 2, "0..255"},
        {"no operation", "edit chase.txt", 2, "edit needs an operation"},
        {"two operations", "edit chase.txt --mirror --invert", 2, "one operation"},
        {"an operation of another command", "compile chase.txt --mirror", 2, "only for edit"},
        {"an error in the pattern", "edit bad.txt --invert", 1, "line 2: "},
        {"nothing at the start line", "edit chase.txt --start 3 --invert", 3, "line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // None of the refused edits may touch the source file.
    EXPECT_EQ(ReadFile(dir_ / "chase.txt"), "*4 chase\r\nLOOP 2\r\n1110B\r\nEND\r\n");
}

TEST_F(CliTest, TitlesAsJsonAreUtf8WithOneBasedLines)
{
    const RunResult r = Run("titles default.txt --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 4u);
    // The title keeps its leading circuit digit here, unlike the names used for exported files.
    // Comparing whole objects also fails on an additional key.
    EXPECT_EQ(j[0], (nlohmann::json{{"line", 2}, {"title", "4ミヅレカ標準"}}));
    EXPECT_EQ(j[1], (nlohmann::json{{"line", 18}, {"title", "4-２灯２滅"}}));
    EXPECT_EQ(j[2], (nlohmann::json{{"line", 32}, {"title", "6-4灯2滅"}}));
    EXPECT_EQ(j[3], (nlohmann::json{{"line", 48}, {"title", "2ミヅレカ標準２回路"}}));
}

TEST_F(CliTest, CompileAsJsonGivesTheFirstPatternAtOrAfterStart)
{
    const RunResult first = Run("compile default.txt --format json");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto a = nlohmann::json::parse(first.out);
    // Four keys are allowed: line, title, lamps and steps, so a new field in the output has to be
    // added to this test.
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a["line"], 2);
    EXPECT_EQ(a["title"], "4ミヅレカ標準");
    EXPECT_EQ(a["lamps"], 4);
    ASSERT_EQ(a["steps"].size(), 34u);
    // The step values are plain numbers with one bit per circuit: 14 is 1110B.
    EXPECT_EQ(a["steps"][0], 14);

    const RunResult fourth = Run("compile --format=json --start=33 -", testdata::DefaultText());
    ASSERT_EQ(fourth.status, 0) << fourth.err;
    const auto b = nlohmann::json::parse(fourth.out);
    EXPECT_EQ(b["line"], 48);
    EXPECT_EQ(b["lamps"], 2);
    EXPECT_EQ(b["steps"], (nlohmann::json{1, 2, 1, 2, 1, 2, 1, 2, 0, 3, 0, 3, 0, 3, 0, 0}));
}

TEST_F(CliTest, BytesThatAreNotCp932BecomeReplacementCharacters)
{
    // The byte 0xFF starts no CP932 character. It must turn into U+FFFD, the bytes EF BF BD in
    // UTF-8, because a raw 0xFF would make the JSON invalid.
    const RunResult r = Run("titles - --format json", "*4ab\xFF\r\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)[0]["title"], "4ab\xEF\xBF\xBD");
}

TEST_F(CliTest, TextAndCFormatsShowTheSteps)
{
    const RunResult text = Run("compile default.txt --start 32");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Lamps: 6\nSteps: 36\n"), std::string::npos) << text.out;
    // 30 = 011110B: circuit 0 dark, 1-4 lit, 5 dark, circuit 0 leftmost.
    EXPECT_NE(text.out.find("       1  .####.  30\n"), std::string::npos) << text.out;

    const RunResult c = Run("compile default.txt --format c --start 18");
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_NE(c.out.find("#define PATTERN_LAMP_COUNT 4\n"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("#define PATTERN_STEP_COUNT 28\n"), std::string::npos) << c.out;
    // In binary the four values are 0110, 1100, 1001 and 0011: two neighbouring lamps that move
    // round a ring of four.
    EXPECT_NE(
        c.out.find("uint8_t pattern_steps[PATTERN_STEP_COUNT] = {\n    0x06, 0x0C, 0x09, 0x03,"),
        std::string::npos)
        << c.out;
}

TEST_F(CliTest, CFormatIsValidC)
{
    // The test is skipped, not failed, on a machine without a C compiler.
    if (std::system("command -v cc >/dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler";
    // The second title holds the characters that close a C comment, so copying it unchanged into
    // the header comment would leave stray text for the compiler. The third pattern has no steps,
    // and its output must still be C that the compiler accepts.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"the default text", testdata::DefaultText()},
        {"a title that would end the comment", "*2 a*/b\r\n1\r\n"},
        {"a pattern without steps", "*2 empty\r\n; nothing\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("in.txt", c.text);
        const RunResult r = Run("compile in.txt --format c");
        ASSERT_EQ(r.status, 0) << r.err;
        WriteFile("steps.c", r.out);
        // Only the syntax is checked, so nothing is linked and no object file appears.
        const std::string cmd = "cd '" + dir_.string() + "' && cc -std=c99 -fsyntax-only steps.c";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << r.out;
    }
}

TEST_F(CliTest, HelpAndVersion)
{
    const RunResult help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("blinkcheck-cli compile FILE"), std::string::npos);
    const RunResult version = Run("--version");
    EXPECT_EQ(version.status, 0);
    // rfind with a start position of 0 can match only at the beginning, so this tests a prefix.
    EXPECT_EQ(version.out.rfind("blinkcheck-cli ", 0), 0u) << version.out;
}

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::string& bytes)
{
    // A PNG starts with an 8-byte signature, then the length and type of the first chunk, 4 bytes
    // each, so the width lies at offset 16 and the height at 20. Any other content, including the
    // empty string of a missing file, gives {0, 0}, which no test expects.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // The conversion through unsigned char is needed where char is signed. A width of 748 ends in
    // the bytes 02 EC; EC taken as a signed char is -20, and its sign bits would swallow the rest
    // of the number.
    const auto be32 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) << 24 |
                                static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                static_cast<unsigned char>(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

TEST_F(CliTest, RenderAndChartWriteTheFormatOfTheExtension)
{
    const struct {
        const char* name;
        std::string args;
        std::string file;
        std::string starts;  // the file's first bytes
    } cases[] = {
        {"animated GIF", "render default.txt -o row.gif", "row.gif", "GIF89a"},
        {"WebP, two cycles", "render default.txt --start 17 -o row.webp --cycles 2", "row.webp",
         "RIFF"},
        {"SVG chart", "chart default.txt -o chart.svg --width 16", "chart.svg", "<?xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        // A successful export must say nothing on standard error, not even a notice.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(ReadFile(dir_ / c.file).substr(0, c.starts.size()), c.starts);
    }
    EXPECT_EQ(Run("render default.txt -o row.png --lamps 4 --scale 0.5 --at 1.5").status, 0);
    // Four lamps of 68 pixels at scale 0.5 make 136, and the row height of 112 becomes 56.
    EXPECT_EQ(PngSize(ReadFile(dir_ / "row.png")), std::make_pair(136, 56));
    // The chart of the first pattern: 34 steps in bands of 64, 4 circuits.
    EXPECT_EQ(Run("chart default.txt -o chart.png").status, 0);
    const auto [width, height] = PngSize(ReadFile(dir_ / "chart.png"));
    // These are lower bounds of 476 by 56 pixels, so margins and labels may change without
    // breaking the test.
    EXPECT_GE(width, 34 * 14);
    EXPECT_GE(height, 4 * 14);
}

TEST_F(CliTest, AllGoesOnPastAFailingPatternAndReportsItsLine)
{
    WriteFile("mixed.txt",
              "*4 first/one\r\n1110B\r\n0111B\r\n"
              "*3 oversize\r\n  123456789H\r\n"
              "*0 no lamps\r\n1\r\n"
              "*2 \x83`\x83"
              "F\x83"
              "C\x83"
              "X\r\nLOOP 2\r\n01B\r\n10B\r\nEND\r\n");
    const RunResult r = Run("render mixed.txt --all -o out --format webp --speed 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("mixed.txt: line 5: the number"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("mixed.txt: line 6: the pattern has no lamps"), std::string::npos)
        << r.err;
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "out")) names.insert(e.path().filename());
    // The number in a file name is the pattern's position in the source, counting failed ones, so
    // 002 and 003 are missing. The "/" of the first title becomes "_", since it would otherwise
    // name a folder.
    EXPECT_EQ(names, (std::set<std::string>{"001-first_one.webp",
                                            "004-\xE3\x83\x81\xE3\x82\xA7"
                                            "\xE3\x82\xA4\xE3\x82\xB9.webp"}));

    // Without --format the charts come out as SVG. Going on after a failure has to work for this
    // command as well.
    const RunResult charts = Run("chart mixed.txt --all -o charts");
    EXPECT_EQ(charts.status, 1);
    EXPECT_TRUE(fs::exists(dir_ / "charts" / "001-first_one.svg"));
}

TEST_F(CliTest, ExportsAreNamedAndHeadedByThePatternNameWithoutItsCircuitDigit)
{
    const RunResult r = Run("chart default.txt --all -o charts");
    EXPECT_EQ(r.status, 0) << r.err;
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "charts")) names.insert(e.path().filename());
    // Only the first digit and a "-" right after it are dropped: "6-4灯2滅" becomes "4灯2滅" and keeps
    // its second number. The name is UTF-8, whatever bytes the source used.
    EXPECT_EQ(names, (std::set<std::string>{"001-ミヅレカ標準.svg", "002-２灯２滅.svg",
                                            "003-4灯2滅.svg", "004-ミヅレカ標準２回路.svg"}));
    const std::string english = ReadFile(dir_ / "charts" / "002-２灯２滅.svg");
    for (const char* part : {"<title>２灯２滅</title>", ">２灯２滅</text>",
                             ">4 circuits, 28 steps</text>", ">circuit</text>", ">step</text>"}) {
        EXPECT_NE(english.find(part), std::string::npos) << part;
    }

    EXPECT_EQ(Run("chart default.txt --start 17 --lang ja -o ja.svg").status, 0);
    const std::string japanese = ReadFile(dir_ / "ja.svg");
    for (const char* part :
         {">２灯２滅</text>", ">4 回路・28 ステップ</text>", ">回路</text>", ">ステップ</text>"}) {
        EXPECT_NE(japanese.find(part), std::string::npos) << part;
    }
}

TEST_F(CliTest, BackgroundAndWholeLampsChangeOnlyWhatTheySay)
{
    // A still of the whole row: 11 whole lamps of 68 pixels in place of 809 pixels.
    EXPECT_EQ(Run("render default.txt -o blue.png").status, 0);
    EXPECT_EQ(PngSize(ReadFile(dir_ / "blue.png")), std::make_pair(809, 112));
    EXPECT_EQ(Run("render default.txt -o whole.png --whole-lamps --background white").status, 0);
    EXPECT_EQ(PngSize(ReadFile(dir_ / "whole.png")), std::make_pair(11 * 68, 112));
    EXPECT_EQ(Run("render default.txt -o black.png --background black").status, 0);
    // A byte comparison is enough to show that the option reaches the picture. The next pair
    // relies on the same input always giving the same file, and shows that blue is the default.
    EXPECT_NE(ReadFile(dir_ / "black.png"), ReadFile(dir_ / "blue.png"));
    EXPECT_EQ(Run("render default.txt -o blue2.png --background blue").status, 0);
    EXPECT_EQ(ReadFile(dir_ / "blue2.png"), ReadFile(dir_ / "blue.png"));
    // The colour type in the PNG header: 2 is RGB, 6 RGB with alpha.
    EXPECT_EQ(Run("render default.txt -o clear.png --background transparent").status, 0);
    // Offset 25 follows from the header: width and height end at 24, and one byte of bit depth
    // comes before the colour type. at() throws on a file that is too short, so a missing picture
    // fails the test.
    EXPECT_EQ(ReadFile(dir_ / "clear.png").at(25), 6);
    EXPECT_EQ(ReadFile(dir_ / "blue.png").at(25), 2);
}

TEST_F(CliTest, AllNeverWritesThroughANamePlantedInOut)
{
    WriteFile("four.txt", "*4 a\r\n1\r\n*4 b\r\n1\r\n*4 c\r\n1\r\n*4 d\r\n1\r\n");
    WriteFile("victim.txt", "keep");
    // The output names follow from the titles, so three of them can be occupied beforehand: a link
    // for the first, a folder for the second, a pipe for the third. Writing through the link would
    // change victim.txt, and opening the pipe could block.
    fs::create_directories(dir_ / "out" / "002-b.svg");
    fs::create_symlink("../victim.txt", dir_ / "out" / "001-a.svg");
    ASSERT_EQ(::mkfifo((dir_ / "out" / "003-c.svg").c_str(), 0600), 0);

    const RunResult r = Run("chart four.txt --all -o out");
    EXPECT_EQ(r.status, 1) << r.err;
    for (const char* line : {"four.txt: line 1: ", "four.txt: line 3: ", "four.txt: line 5: "}) {
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    }
    EXPECT_NE(r.err.find("symbolic link"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "victim.txt"), "keep");
    // The link and the pipe must survive as they were: the program may neither replace nor delete
    // them.
    EXPECT_TRUE(fs::is_symlink(dir_ / "out" / "001-a.svg"));
    EXPECT_TRUE(fs::is_fifo(dir_ / "out" / "003-c.svg"));
    EXPECT_EQ(ReadFile(dir_ / "out" / "004-d.svg").substr(0, 5), "<?xml") << "the run goes on";
}

// A long render stopped by SIGTERM once its temporary file exists leaves none behind.
TEST_F(CliTest, TerminationSignalRemovesTheTemporaryFile)
{
    // Four hundred steps at a high speed value keep the program busy long enough for the polling
    // below to catch it in the middle.
    WriteFile("long.txt", "*4 long\r\nLOOP 200\r\n1010B\r\n0101B\r\nEND\r\n");
    // std::system gives no process id, so the program is started by hand here.
    const pid_t child = ::fork();
    // The child must leave through _exit on any error. A normal return would run the rest of the
    // test and the fixture's cleanup a second time, in the copied process. Status 127 is the
    // shell's usual sign for a command that did not start.
    if (child == 0) {
        if (::chdir(dir_.c_str()) != 0) ::_exit(127);
        std::freopen("/dev/null", "w", stderr);
        ::execl(BLINKCHECK_BINARY_DIR "/cli/blinkcheck-cli", "blinkcheck-cli", "render", "long.txt",
                "-o", "long.gif", "--speed", "1000", nullptr);
        ::_exit(127);
    }
    // Lists the names with the prefix of the temporary files. It is used twice: to see that
    // writing has begun and, after the signal, that nothing is left.
    const auto temporaryFiles = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().starts_with(".bc")) names.insert(e.path().filename());
        }
        return names;
    };
    bool seen = false;
    int raw = 0;
    // waitpid returns 0 while the child runs, so the loop ends either when a temporary file
    // appears or when the child is gone. Because seen is tested first, a child whose file was seen
    // has not been collected yet and its id is still valid for kill.
    while (!seen && ::waitpid(child, &raw, WNOHANG) == 0) {
        seen = !temporaryFiles().empty();
        if (!seen) ::usleep(200);
    }
    // Without this check a render that finished early would pass or fail for the wrong reason,
    // since the signal would have interrupted nothing.
    ASSERT_TRUE(seen) << "the render ended before its temporary file was seen";
    ::kill(child, SIGTERM);
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    // A process killed by the signal would not count as exited. The program therefore has to catch
    // SIGTERM, clean up and exit by itself with 128 plus the signal number.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGTERM) << raw;
    EXPECT_EQ(temporaryFiles(), std::set<std::string>{});
    EXPECT_FALSE(fs::exists(dir_ / "long.gif"));
}

TEST_F(CliTest, ExportRefusesBadArgumentsAndUnwritableOutput)
{
    // A folder with the name of an output file, so the case that writes to taken.gif finds its
    // place occupied.
    fs::create_directories(dir_ / "taken.gif");
    WriteFile("empty.txt", "*4 nothing\r\n; no steps\r\n");
    // Status 2 covers what is wrong with the command line or the output place. A pattern that is
    // too long for the limit or has no steps gives 1, since the command itself was valid, and a
    // start line after the last title gives 3.
    const struct {
        const char* name;
        std::string args;
        int status;
        std::string errHas;
    } cases[] = {
        {"no output", "render default.txt", 2, "needs -o OUT"},
        {"unknown extension", "render default.txt -o row.bmp", 2, ".gif, .webp or .png"},
        {"chart as GIF", "chart default.txt -o chart.gif", 2, ".svg or .png"},
        {"speed out of range", "render default.txt -o r.gif --speed 1001", 2, "--speed"},
        {"scale not a number", "render default.txt -o r.gif --scale big", 2, "--scale"},
        {"no lamps", "render default.txt -o r.gif --lamps 0", 2, "--lamps"},
        {"start with all", "render default.txt --all --start 2 -o out", 2, "--all"},
        {"width for render", "render default.txt -o r.gif --width 8", 2, "--width"},
        {"speed for chart", "chart default.txt -o c.svg --speed 8", 2, "--speed"},
        {"language for render", "render default.txt -o r.gif --lang ja", 2, "--lang"},
        {"unknown language", "chart default.txt -o c.svg --lang fr", 2, "en or ja"},
        {"background for chart", "chart default.txt -o c.svg --background black", 2,
         "--background"},
        {"unknown background", "render default.txt -o r.gif --background pink", 2,
         "blue, black, white or transparent"},
        {"speed for compile", "compile default.txt --speed 8", 2, "--speed"},
        {"format without all", "render default.txt -o r.gif --format webp", 2, "--format"},
        {"folder in the way", "render default.txt -o taken.gif", 2, "taken.gif"},
        {"no such folder", "render default.txt -o missing/r.gif", 2, "missing/r.gif"},
        {"a file as folder", "render default.txt -o default.txt/r.gif", 2, "default.txt/r.gif"},
        {"too long", "render default.txt -o r.gif --speed 1000 --max-seconds 5", 1,
         "longer than the limit"},
        {"no steps", "render empty.txt -o r.gif", 1, "line 1: the pattern has no steps"},
        {"nothing at or after", "chart default.txt --start 60 -o c.svg", 3, "line 60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    }
    // Nothing written, not even a temporary file.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    // The three stream files come from Run and the rest from this test, so an exact comparison
    // proves that no case left anything, including a folder named "missing".
    EXPECT_EQ(names, (std::set<std::string>{"default.txt", "empty.txt", "stdin", "stdout", "stderr",
                                            "taken.gif"}));
}

TEST_F(CliTest, NumberOptionsTakePlainDecimalNumbersOnly)
{
    // What from_chars would read (an exponent, a sign, a fraction of a whole-number option,
    // inf, hex) is refused with the option and the value as given.
    const struct {
        const char* name;
        std::string args;
        // Kept apart from args so that the message can be checked for both the option's name and
        // the quoted value.
        std::string option;
        std::string value;
    } cases[] = {
        {"exponent speed", "render default.txt -o r.gif --speed", "--speed", "1e3"},
        {"signed speed", "render default.txt -o r.gif --speed", "--speed", "+300"},
        {"fractional speed", "render default.txt -o r.gif --speed", "--speed", "300.5"},
        {"hex speed", "render default.txt -o r.gif --speed", "--speed", "0x10"},
        {"check's speed", "check default.txt --speed", "--speed", "1e3"},
        {"exponent afterglow", "render default.txt -o r.gif --afterglow", "--afterglow", "5e1"},
        {"exponent lamps", "render default.txt -o r.gif --lamps", "--lamps", "1e1"},
        {"exponent cycles", "render default.txt -o r.gif --cycles", "--cycles", "1e0"},
        {"exponent width", "chart default.txt -o c.svg --width", "--width", "8e0"},
        {"exponent start", "compile default.txt --start", "--start", "1e0"},
        {"signed start", "compile default.txt --start", "--start", "+1"},
        {"exponent total", "render default.txt --all -o out --max-total-mb", "--max-total-mb",
         "1e3"},
        {"exponent scale", "render default.txt -o r.gif --scale", "--scale", "1e0"},
        {"signed scale", "render default.txt -o r.gif --scale", "--scale", "+1"},
        {"point without digits", "render default.txt -o r.gif --scale", "--scale", "1."},
        {"infinite seconds", "render default.txt -o r.gif --max-seconds", "--max-seconds", "inf"},
        {"exponent moment", "render default.txt -o r.png --at", "--at", "1e0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several values would be in range if read as numbers: 1e3 is 1000, the highest speed
        // accepted below. The refusal is therefore about how the number is written and not about
        // its size.
        const RunResult r = Run(c.args + " " + c.value);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.option + " needs"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("\"" + c.value + "\""), std::string::npos) << r.err;
    }
    // The plain forms of the same values are taken.
    EXPECT_EQ(Run("render default.txt -o r.png --speed 1000 --scale 0.5 --at 1.5").status, 0);
}

TEST_F(CliTest, OutputOverASizeLimitIsRefusedBeforeAnyWork)
{
    // 5450 steps of 5 frames at the default speed: a cycle just under 600 s.
    WriteFile("long.txt", "*4 long\r\nLOOP 2725\r\n1\r\n2\r\nEND\r\n");
    // Both chart files have 8192 steps, and a width of 1 puts each in a band of its own. Nine
    // circuits make the bands tall enough to break the limit on the side; with four the picture is
    // shorter and is stopped by its pixel count instead.
    WriteFile("chart.txt", "*9 long\r\nLOOP 4096\r\n1\r\n2\r\nEND\r\n");
    WriteFile("chart4.txt", "*4 long\r\nLOOP 4096\r\n1\r\n2\r\nEND\r\n");
    // The sides follow from 68 pixels per lamp: 1000 lamps give 68000 and 300 give 20400. At scale
    // 8 the frame is 544000 by 896 pixels, which is 487424000. The program can work this out
    // before it draws, and the messages must show these exact values.
    const struct {
        const char* name;
        std::string args;
        std::string errHas;  // the value and the limit
    } cases[] = {
        {"GIF side", "render default.txt -o a.gif --lamps 1000",
         "a side of 68000 pixels is over the GIF limit of 65535 pixels"},
        {"WebP side", "render default.txt -o a.webp --lamps 300",
         "a side of 20400 pixels is over the WebP limit of 16383 pixels"},
        {"frame pixels", "render default.txt -o a.png --lamps 1000 --scale 8",
         "a frame of 487424000 pixels is over the limit of 33554432 pixels"},
        {"frame pixels, every pattern", "render default.txt --all -o out --lamps 1000 --scale 8",
         "a frame of 487424000 pixels is over the limit of 33554432 pixels"},
        {"WebP side, every pattern", "render default.txt --all -o out --format webp --lamps 300",
         "a side of 20400 pixels is over the WebP limit of 16383 pixels"},
        {"WebP memory", "render long.txt -o a.webp --cycles 2",
         "the WebP would need about 1413 MiB of memory, over the limit of 1024 MiB"},
        {"PNG rows of a chart", "chart chart.txt -o c.png --width 1",
         "a side of 1278018 pixels is over the PNG limit of 1000000 pixels"},
        {"chart pixels", "chart chart4.txt -o c.png --width 1",
         "a chart picture of 225464960 pixels is over the limit of 33554432 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    }
    // Nothing written, not even a temporary file or the folder of --all.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"default.txt", "long.txt", "chart.txt", "chart4.txt",
                                            "stdin", "stdout", "stderr"}));
}

TEST_F(CliTest, AllStopsAtTheTotalSizeCap)
{
    // Each GIF of the default text is over 1 KiB: the cap is reached with the first file.
    const RunResult r = Run("render default.txt --all -o out --max-total-mb 0.001");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("stopped after 1 file"), std::string::npos) << r.err;
    // 0.001 MiB is 1048.576 bytes, shown rounded as 1049. The file that reaches the cap is kept,
    // which leaves three of the four patterns.
    EXPECT_NE(r.err.find("at the cap of 1049 bytes"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("3 patterns are not exported"), std::string::npos) << r.err;
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "out")) names.insert(e.path().filename());
    EXPECT_EQ(names.size(), 1U);

    // A cap of 0 means no cap, so all four files are written. Without --all the option is refused,
    // even with a value that would be large enough.
    EXPECT_EQ(Run("render default.txt --all -o all --max-total-mb 0").status, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "all"), fs::directory_iterator()), 4);
    EXPECT_EQ(Run("render default.txt -o a.gif --max-total-mb 5").status, 2);
}

// A file with good and bad patterns, one of each kind of error and warning.
const char* const kMixedPatterns =
    "; header\r\n"
    "*4 good\r\nLOOP 2\r\n1\r\nEND\r\n"                                     // 2
    "*X bad digit\r\n1\r\n"                                                 // 6
    "*2 \x1B[31mred\r\n; nothing\r\n"                                       // 8: no steps
    "*4 big\r\nLOOP 2\r\n123456789H\r\nEND\r\n"                             // 10
    "*4 long\r\nLOOP 2147483647\r\nLOOP 2147483647\r\n1\r\nEND\r\nEND\r\n"  // 14
    "*1 last";                                                              // 20: no body

const char* const kMixedDiagnostics =
    "mixed.txt:6: error: the character after \"*\" must be a digit (the lamp count): "
    "\"*X bad digit\"\n"
    "mixed.txt:8: warning: the pattern \"2 \\x1B[31mred\" has no steps; it plays nothing\n"
    "mixed.txt:12: error: the number \"123456789H\" does not fit in 32 bits: \"123456789H\"\n"
    "mixed.txt:16: error: the pattern would expand to more than 16777216 steps: "
    "\"LOOP 2147483647\"\n"
    "mixed.txt:20: warning: the title is the last line; the pattern has no body\n";

// The default text's two-circuit pattern turns its circuits on every other step.
const char* const kDefaultFlashWarning =
    "default.txt:48: warning: at speed 300 a circuit makes up to 5 flashes (a brightening "
    "and a dimming) in one second, more than the 3 of WCAG 2.3.1; at speed 380 or slower it "
    "makes 3 or fewer\n";

TEST_F(CliTest, CheckReportsEveryFailingPatternWithFileAndLine)
{
    WriteFile("mixed.txt", kMixedPatterns);
    WriteFile("other.txt", "*Z\r\n1\r\n");
    std::string manyBad, manyBadReport;
    for (int i = 0; i < 3000; ++i) {
        manyBad += "*Z\r\n1\r\n";
        manyBadReport += "<stdin>:" + std::to_string(2 * i + 1) +
                         ": error: the character after \"*\" must be a digit (the lamp count): "
                         "\"*Z\"\n";
    }
    // Findings go to standard output; the summary and unreadable files go to standard error. A
    // file that cannot be read gives status 2 even when another file has pattern errors, which
    // alone would give 1. The summary's nouns are checked too: "1 warning" but "0 warnings".
    const struct {
        const char* name;
        std::string args;
        std::string input;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"each kind of error and warning", "check mixed.txt", "", 1, kMixedDiagnostics,
         "6 patterns, 3 with errors, 2 warnings\n"},
        {"all compile", "check default.txt", "", 0, kDefaultFlashWarning,
         "4 patterns, 0 with errors, 1 warning\n"},
        {"several files in order", "check default.txt mixed.txt other.txt", "", 1,
         std::string(kDefaultFlashWarning) + kMixedDiagnostics +
             "other.txt:1: error: the character after \"*\" must be a digit (the lamp count): "
             "\"*Z\"\n",
         "11 patterns, 4 with errors, 3 warnings\n"},
        // a zero byte is warned of once and read on: the bad pattern after it is checked
        {"a zero byte", "check -", std::string("*4 a\r\n1\r\nx\0y\r\n*X bad\r\n\0\r\n", 26), 1,
         "<stdin>:3: warning: \"x\\x00y\" is read as nothing: it is no step, LOOP, END or title "
         "(a comment starts with \";\")\n"
         "<stdin>:3: warning: a zero byte (NUL) is in this line; it is read as a control "
         "character and the lines after it are read too\n"
         "<stdin>:4: error: the character after \"*\" must be a digit (the lamp count): "
         "\"*X bad\"\n",
         "2 patterns, 1 with errors, 2 warnings\n"},
        {"a zero byte alone leaves the status 0", "check -", std::string("*4 a\r\n\0 1\r\n", 12), 0,
         "<stdin>:2: warning: a zero byte (NUL) is in this line; it is read as a control "
         "character and the lines after it are read too\n",
         "1 pattern, 0 with errors, 1 warning\n"},
        {"standard input", "check -", "*4\n1\n*\n1\n", 1,
         "<stdin>:3: error: the character after \"*\" must be a digit (the lamp count): "
         "\"*\"\n",
         "2 patterns, 1 with errors, 0 warnings\n"},
        {"an unreadable file does not stop the others", "check missing.txt other.txt", "", 2,
         "other.txt:1: error: the character after \"*\" must be a digit (the lamp count): "
         "\"*Z\"\n",
         "blinkcheck-cli: cannot read \"missing.txt\": No such file or directory\n"
         "1 pattern, 1 with errors, 0 warnings\n"},
        {"a folder is unreadable", "check .", "", 2, "",
         "blinkcheck-cli: cannot read \".\": it is a folder\n0 patterns, 0 with errors, 0 "
         "warnings\n"},
        {"a report longer than one piece of output", "check -", manyBad, 1, manyBadReport,
         "3000 patterns, 3000 with errors, 0 warnings\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args, c.input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    // The check command needs a file, and it refuses the c format and --start, as it always goes
    // through the complete file.
    for (const char* args : {"check", "check mixed.txt --format c", "check mixed.txt --start 2"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(args).status, 2);
    }
}

TEST_F(CliTest, CheckAsJsonHasOneObjectPerPatternInFileOrder)
{
    WriteFile("mixed.txt", kMixedPatterns);
    const RunResult r = Run("check --format json default.txt mixed.txt");
    EXPECT_EQ(r.status, 1) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_TRUE(j.is_array());
    // Four patterns of the default text plus six of the mixed file, in the order of the arguments.
    // Index 8 is therefore the fifth pattern of the mixed file.
    ASSERT_EQ(j.size(), 10u);
    // The time of a cycle follows from the steps: 34 steps in 3.74 s are 0.11 s each at the
    // default speed, and the two steps of "4 good" take 0.22 s. That lamp stays lit in both steps,
    // hence 0 flashes.
    EXPECT_EQ(j[0], (nlohmann::json{{"file", "default.txt"},
                                    {"line", 2},
                                    {"title", "4ミヅレカ標準"},
                                    {"lamps", 4},
                                    {"steps", 34},
                                    {"warnings", nlohmann::json::array()},
                                    {"cycle_seconds", 3.74},
                                    {"flashes_per_second", 3}}));
    EXPECT_EQ(j[3]["line"], 48);
    EXPECT_EQ(j[4], (nlohmann::json{{"file", "mixed.txt"},
                                    {"line", 2},
                                    {"title", "4 good"},
                                    {"lamps", 4},
                                    {"steps", 2},
                                    {"warnings", nlohmann::json::array()},
                                    {"cycle_seconds", 0.22},
                                    {"flashes_per_second", 0}}));
    // A failed pattern keeps its entry, with an error object in place of lamps and steps. The two
    // measured values are null and not 0, since nothing could be played to measure them.
    EXPECT_EQ(j[5], (nlohmann::json{{"file", "mixed.txt"},
                                    {"line", 6},
                                    {"title", "X bad digit"},
                                    {"error",
                                     {{"line", 6},
                                      {"message",
                                       "the character after \"*\" must be a digit (the lamp "
                                       "count): \"*X bad digit\""}}},
                                    {"warnings", nlohmann::json::array()},
                                    {"cycle_seconds", nullptr},
                                    {"flashes_per_second", nullptr}}));
    EXPECT_EQ(j[6]["title"], "2 \x1B[31mred") << "JSON escapes control characters itself";
    EXPECT_EQ(j[8]["line"], 14);
    EXPECT_EQ(j[8]["error"]["line"], 16);

    // A text without titles is an empty list and a success here, while compile ends with status 3
    // for such input.
    const RunResult none = Run("check --format json -", "no titles\n");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(nlohmann::json::parse(none.out), nlohmann::json::array());
}

// A file holding each kind of finding once, CR LF lines, with the line and code of each.
const char* const kEveryFinding =
    "  *3 before\r\n"  // 1: indented-title
    "*4 findings\r\n"  // 2
    "\x82\x50\x82\x50\x82\x50\x82\x4F"
    "B ; wide\r\n"             // 3: fullwidth
    "12X\r\n"                  // 4: suffix-mismatch
    "FFH\r\n"                  // 5: hex-leading-letter
    "11111B\r\n"               // 6: circuit-beyond-title
    "LOOP 0\r\n1B\r\nEND\r\n"  // 7: loop-count
    "LOOP 2\r\n"               // 10: loop-without-end
    "hello\r\n1B\r\n"          // 11: ignored-line
    "*0 zero\r\n1B\r\n"        // 13: zero-circuits
    "*9 nine\r\n1B\r\n"        // 15: nine-circuits
    "  *2 indented\r\n"        // 17: indented-title
    "*1 fast\r\n1B\r\n0B\r\n"  // 18: flash-rate
    "END\r\n1B\r\n";           // 21: end-without-loop

// The order is that of the report, so the text and the JSON output can both be compared with it
// position by position. A code may occur twice, as indented-title does.
const std::vector<std::pair<int, std::string>> kEveryFindingCodes = {
    {1, "indented-title"},       {3, "fullwidth"},
    {4, "suffix-mismatch"},      {5, "hex-leading-letter"},
    {6, "circuit-beyond-title"}, {7, "loop-count"},
    {10, "loop-without-end"},    {11, "ignored-line"},
    {13, "zero-circuits"},       {15, "nine-circuits"},
    {17, "indented-title"},      {18, "flash-rate"},
    {21, "end-without-loop"}};

TEST_F(CliTest, CheckWarnsOfWhatTheCompilerPassesOverWithLineCodeAndFix)
{
    WriteFile("every.txt", kEveryFinding);
    const RunResult text = Run("check every.txt");
    EXPECT_EQ(text.status, 0) << "warnings alone do not fail the check";
    EXPECT_EQ(text.err, "4 patterns, 0 with errors, 13 warnings\n");
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream out(text.out);
    for (std::string line; std::getline(out, line);) {
        SCOPED_TRACE(line);
        ASSERT_EQ(line.rfind("every.txt:", 0), 0U);
        // "every.txt:" has 10 characters, so the line number runs from index 10 to the next colon.
        // From there ": warning: " takes 11 characters, and the message follows.
        const std::size_t colon = line.find(':', 10);
        EXPECT_EQ(line.substr(colon, 11), ": warning: ");
        lines.emplace_back(std::stoi(line.substr(10, colon - 10)), line.substr(colon + 11));
    }
    // The sizes must agree before the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), kEveryFindingCodes.size()) << text.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, kEveryFindingCodes[i].first) << lines[i].second;
    }
    EXPECT_NE(lines[0].second.find("\"*3 before\" is not a title"), std::string::npos);

    const RunResult json = Run("check --format json every.txt");
    EXPECT_EQ(json.status, 0);
    const auto j = nlohmann::json::parse(json.out);
    ASSERT_EQ(j.size(), 5U) << "the lines before the first title, then four patterns";
    EXPECT_TRUE(j[0]["title"].is_null());
    std::vector<std::pair<int, std::string>> codes;
    for (const auto& pattern : j) {
        for (const auto& w : pattern["warnings"]) {
            codes.emplace_back(w["line"].get<int>(), w["code"].get<std::string>());
            EXPECT_FALSE(w["message"].get<std::string>().empty());
        }
    }
    EXPECT_EQ(codes, kEveryFindingCodes);
    // A fix is the corrected line with its comment kept, here with ordinary digits in place of the
    // wide ones. FFH only needs a leading 0. For 12X no single correction follows, so its fix is
    // null.
    EXPECT_EQ(j[1]["warnings"][0]["fix"], "1110B ; wide");
    EXPECT_EQ(j[1]["warnings"][2]["fix"], "0FFH");
    EXPECT_TRUE(j[1]["warnings"][1]["fix"].is_null());
    EXPECT_EQ(j[4]["title"], "1 fast");
    EXPECT_EQ(j[4]["flashes_per_second"], 5);
    EXPECT_EQ(j[4]["cycle_seconds"], 0.22);
    EXPECT_TRUE(j[2]["flashes_per_second"].is_null()) << "0 circuits flash nothing";

    const struct {
        const char* name;
        const char* args;
        int status;
        const char* inOut;  // a piece of the output
    } cases[] = {
        {"warnings as errors", "check every.txt --warnings-as-errors", 1, "every.txt:1: warning"},
        {"in Japanese", "check every.txt --lang ja", 0, "は行頭が「*」ではないため"},
        {"slower, the flashing is in bounds", "check every.txt --speed=380", 0, "every.txt:21:"},
        {"faster, more flashes", "check every.txt --speed 0", 0, "up to 23 flashes"},
        {"a long afterglow, fewer flashes", "check every.txt --speed 200 --afterglow 90", 0,
         "up to 8 flashes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
    }
    EXPECT_EQ(Run("check every.txt --speed 380").out.find("every.txt:18:"), std::string::npos);
    // At speed 0 a bulb with afterglow 90 only dims to 90 between steps: no flash.
    EXPECT_EQ(Run("check every.txt --speed 0 --afterglow 90").out.find("every.txt:18:"),
              std::string::npos);
    // The sample text has a single warning, for its flashing, and that is enough to turn the
    // status from 0 to 1.
    EXPECT_EQ(Run("check default.txt --warnings-as-errors").status, 1) << "it flashes";
    // Speed 1001 and afterglow 91 lie just past values accepted elsewhere in this test file. The
    // others are an unknown language, an option of another command, an option that check alone
    // takes, and a value given to a plain switch.
    for (const char* args :
         {"check every.txt --speed 1001", "check every.txt --lang fr",
          "check every.txt --afterglow 91", "check every.txt --scale 2", "compile every.txt --warnings-as-errors",
          "check every.txt --warnings-as-errors=1"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(args).status, 2);
    }
}

// Titles and lines from a file reach the terminal with their control characters escaped.
TEST_F(CliTest, ControlCharactersFromTheFileAreEscaped)
{
    WriteFile("esc.txt", "*2 \x1B]0;owned\x07\x7F\r\n1\r\n*\x1B[2J\r\n1\r\n");
    // A file name may hold an escape character as well, and messages repeat it.
    WriteFile("\x1B[2J.txt", "*X\r\n1\r\n");
    const struct {
        const char* name;
        std::string args;
        // Selects the stream to search: results and check findings go to standard output, errors
        // of the other commands to standard error.
        bool onStdout;
        std::string has;
    } cases[] = {
        {"titles as text", "titles esc.txt", true, "1\t2 \\x1B]0;owned\\x07\\x7F\n"},
        {"compile as text", "compile esc.txt", true, "Title: 2 \\x1B]0;owned\\x07\\x7F (line 1)"},
        {"C comment", "compile esc.txt --format c", true, "/* 2 \\x1B]0;owned\\x07\\x7F (line 1)"},
        {"compile error", "compile esc.txt --start 2", false, "\"*\\x1B[2J\""},
        {"check error", "check esc.txt", true, "esc.txt:3: error: "},
        {"file name in a render error", "render '\x1B[2J.txt' -o r.gif", false,
         "\\x1B[2J.txt: line 1: "},
        {"file name in a compile error", "compile '\x1B[2J.txt'", false, "\\x1B[2J.txt: line 1: "},
        {"output name in a chart error", "chart esc.txt -o '\x1B[2J.gif'", false,
         "\\x1B[2J.gif: the output's extension"},
        {"usage error", "titles esc.txt '--\x1B[2J'", false, "unknown option \"--\\x1B[2J\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Run(c.args);
        const std::string& shown = c.onStdout ? r.out : r.err;
        EXPECT_NE(shown.find(c.has), std::string::npos) << shown;
        // Both streams are searched for the raw bytes, whichever one the row names, so an
        // unescaped copy in the other stream fails as well.
        EXPECT_EQ((r.out + r.err).find_first_of("\x1B\x07\x7F"), std::string::npos)
            << r.out << r.err;
    }
}

}  // namespace
}  // namespace blinkcheck
