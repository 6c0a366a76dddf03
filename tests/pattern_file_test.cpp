// Pattern files: bytes to editor text and back, and saving and loading on disk.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>

#include "Errors.h"
#include "PatternFile.h"
#include "temp_folder.h"

namespace blinkcheck {
namespace {

using testing::FileExists;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Pairs file bytes with editor text so that the loading and the saving test can share it: the
// first goes from bytes to text, the second from text to bytes. The rows stay separate because
// loading is many-to-one, with CR LF, lone CR and lone LF all giving one \n, while saving writes
// only CR LF.
struct LoadCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

TEST(PatternFileTest, LoadedBytesBecomeEditorText)
{
    // Rows holding a zero byte pass an explicit length, since building a string from a bare
    // literal stops at the first zero. The length counts bytes on one side and UTF-16 units on the
    // other: 8 bytes with two CR LF pairs become 6 units. The literal "\x80" "1" is split because
    // a hex escape would otherwise take the 1 as another digit.
    const LoadCase cases[] = {
        {"empty file", "", u""},
        {"CR LF is one break", "a\r\nb", u"a\nb"},
        {"lone LF", "a\nb", u"a\nb"},
        {"lone CR", "a\rb", u"a\nb"},
        {"CR CR LF is two breaks", "a\r\r\nb", u"a\n\nb"},
        {"LF CR is two breaks", "a\n\rb", u"a\n\nb"},
        {"final break is kept", "END\r\n", u"END\n"},
        {"zero byte and what follows are kept", std::string("a\r\nb\0c\r\n", 8),
         std::u16string(u"a\nb\0c\n", 6)},
        {"zero byte first", std::string("\0abc", 4), std::u16string(u"\0abc", 4)},
        {"kanji with backslash second byte", "\x95\x5C\r\n", u"\u8868\n"},
        {"lead byte before CR LF keeps the break", "\x81\r\nx", u"\xDC81\nx"},
        {"invalid byte kept as its escape",
         "\x80"
         "1",
         u"\xDC80"
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PatternTextFromBytes(c.bytes), c.text);
    }
}

// Size bytes of "a" with Zeros zero bytes spread apart among them.
std::string Spaced(std::size_t size, std::size_t zeros)
{
    std::string bytes(size, 'a');
    // Zeros land on indexes 0, 2, 4 and so on, so no two touch and only their share of the file
    // can matter. The last index, (zeros - 1) * 2, must be below size.
    for (std::size_t i = 0; i < zeros; ++i) bytes[i * 2] = '\0';
    return bytes;
}

TEST(PatternFileTest, OnlyFilesFullOfZeroBytesLookBinary)
{
    // The rows pin both sides of each threshold. In 128 bytes, 4 zeros are exactly 1 in 32 and
    // still text, while 5 are binary. Three zeros in 5 bytes far exceed that share yet stay text,
    // so a few stray zeros never condemn a short file.
    const struct {
        const char* name;
        std::string bytes;
        bool binary;
    } cases[] = {
        {"empty", "", false},
        {"plain text", "*4 a\r\n1\r\n", false},
        {"one typed zero byte in a short text", std::string("*4 a\r\n\0\r\n", 9), false},
        {"three zero bytes apart in a short text", std::string("\0a\0b\0", 5), false},
        {"four zero bytes in a row", std::string("*4 a\r\n\0\0\0\0", 10), true},
        {"three in a row are still stray", std::string("*4 a\r\n\0\0\0", 9), false},
        {"four apart in 128 bytes: 1 in 32, not more", Spaced(128, 4), false},
        {"five apart in 128 bytes: more than 1 in 32", Spaced(128, 5), true},
        {"UTF-16 without a mark: every other byte zero",
         std::string("*\0"
                     "4\0 \0a\0",
                     8),
         true},
        {"UTF-16 little-endian mark", "\xFF\xFE*4", true},
        {"UTF-16 big-endian mark", "\xFE\xFF\x00*", true},
        {"UTF-32 big-endian mark", std::string("\0\0\xFE\xFF", 4), true},
        {"CP932 text is no mark", "\x83\x65\x83\x58", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LooksBinary(c.bytes), c.binary);
    }
}

TEST(PatternFileTest, FirstUndecodableLineIsTheFirstEscapesLine)
{
    // Lines count from 0, and -1 means that no escape was found. An undecodable byte is held as a
    // lone low surrogate, 0xDC00 plus the byte, so byte 0x81 is U+DC81. In the third row two
    // breaks come before the first escape, which gives 2; the later escape on the same line
    // changes nothing.
    const struct {
        const char* name;
        std::u16string text;
        int line;
    } cases[] = {
        {"none", u"*4 a\n1", -1},
        {"on the first line", u"\xDC80", 0},
        {"after two breaks", u"a\nb\n\xDC81x\n\xDC82", 2},
        {"a surrogate pair is a character", u"a\n\U0001F600\nb", -1},
        {"a lone high surrogate is no escape", u"a\xD800\nb", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstUndecodableLine(c.text), c.line);
    }
}

TEST(PatternFileTest, ZeroCharacterLineCountsTheBreaksBeforeIt)
{
    EXPECT_EQ(ZeroCharacterLine(u"*4 a\n1"), -1);
    EXPECT_EQ(ZeroCharacterLine(std::u16string(u"\0a", 2)), 0);
    // The first zero is at index 4, after the breaks at 1 and 3, hence 2. The second zero, one
    // line further on, must not count.
    EXPECT_EQ(ZeroCharacterLine(std::u16string(u"a\nb\n\0\n\0", 7)), 2);
}

TEST(PatternFileTest, EditorTextBecomesFileBytes)
{
    const LoadCase cases[] = {
        {"empty text", "", u""},
        {"no final break", "a\r\nb", u"a\nb"},
        {"final break", "a\r\nb\r\n", u"a\nb\n"},
        {"only breaks", "\r\n\r\n", u"\n\n"},
        {"japanese title",
         "6-4\x93\x94"
         "2\x96\xC5\r\n",
         u"6-4\u706F2\u6EC5\n"},
        {"byte escapes", "\x80\x81\r\n", u"\xDC80\xDC81\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PatternTextToBytes(c.text), c.bytes);
    }
}

struct UnstorableCase {
    const char* name;
    std::u16string text;
    // Counts from 1, unlike the line in the error's Info(), which counts from 0.
    std::size_t line;
    // A full code point, because a character such as U+1F600 takes two UTF-16 units in the text.
    char32_t codePoint;
    std::string lineText;  // UTF-8
};

const UnstorableCase kUnstorable[] = {
    {"emoji on the first line", u"\U0001F600", 1, U'\U0001F600', "\U0001F600"},
    {"emoji on line 3", u"T3\n1\n2 \U0001F600\n", 3, U'\U0001F600', "2 \U0001F600"},
    {"accented letter after a final break", u"a\n\u00E9", 2, U'\u00E9', "\u00E9"},
    {"first of two bad lines", u"a\n\n\u00E9\n\U0001F600", 3, U'\u00E9', "\u00E9"},
};

TEST(PatternFileTest, UnstorableCharacterIsReportedWithItsLine)
{
    for (const auto& c : kUnstorable) {
        SCOPED_TRACE(c.name);
        try {
            PatternTextToBytes(c.text);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << "no PatternFileError";
        } catch (const PatternFileError& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.CodePoint(), c.codePoint);
            // The conversion is given text only and knows no path; SavePatternFile's errors do
            // carry the name, as the next test checks.
            EXPECT_TRUE(e.FileName().empty());
            EXPECT_EQ(e.Kind(), ErrorKind::Unstorable);
            EXPECT_EQ(e.Info().line + 1, static_cast<int>(c.line));
            EXPECT_EQ(e.Info().value, static_cast<std::int64_t>(c.codePoint));
            EXPECT_EQ(e.Info().lineText, c.lineText);
        }
    }
}

TEST(PatternFileTest, SaveWithUnstorableCharacterNamesFileAndLineAndKeepsTheOldFile)
{
    TempFolder dir;
    const std::string path = dir / "p.txt";
    for (const auto& c : kUnstorable) {
        SCOPED_TRACE(c.name);
        // Written anew for each row, so that a row which damaged the file can't affect the next
        // one.
        WriteBytes(path, "old\r\n");
        try {
            SavePatternFile(path, c.text);
            ADD_FAILURE() << "no PatternFileError";
        } catch (const PatternFileError& e) {
            EXPECT_EQ(e.FileName(), path);
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Info().file, path);
            EXPECT_EQ(e.Info().lineText, c.lineText);
        }
        EXPECT_EQ(ReadBytes(path), "old\r\n");
        // The folder must hold nothing but the old file, so a failed save may leave no partial or
        // temporary file behind.
        EXPECT_EQ(dir.Names(), std::set<std::string>{"p.txt"});
    }
}

// Any bytes, zero bytes too, with CR LF line breaks, including lead bytes right
// before a break and bytes that are no character.
std::string RandomPatternFile(std::mt19937& rng)
{
    std::string bytes;
    // The result can be one byte longer than this, when a two-byte break is added with one byte to
    // go.
    const std::size_t length = rng() % 3000;
    while (bytes.size() < length) {
        const unsigned pick = rng() % 16;
        if (pick == 0) {
            bytes += "\r\n";
        } else {
            unsigned char b;
            // CR and LF are drawn again because they may occur only as a pair here. A lone LF
            // would load as \n and be saved as CR LF, so the bytes could not come back the same.
            do {
                b = static_cast<unsigned char>(rng());
            } while (b == '\r' || b == '\n');
            bytes.push_back(static_cast<char>(b));
        }
    }
    return bytes;
}

TEST(PatternFileTest, LoadingAndSavingGivesTheSameBytes)
{
    // The fixed seed produces the same 300 files on each run, so the round number in a failure
    // message is enough to reproduce it.
    std::mt19937 rng(1215);
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = RandomPatternFile(rng);
        ASSERT_EQ(PatternTextToBytes(PatternTextFromBytes(bytes)), bytes) << "round " << round;
    }
}

TEST(PatternFileTest, SavedFileLoadsAsTheSameTextAndReplacesTheOldOne)
{
    TempFolder dir;
    const std::string path = dir / "p.txt";
    // At 34 bytes this is longer than the 27 that replace it, so a save that overwrote without
    // shortening the file would leave a visible tail.
    WriteBytes(path, "an older and longer pattern file\r\n");
    const std::u16string text = u"6-4\u706F2\u6EC5\n3\nLOOP 2\n5\nEND";
    SavePatternFile(path, text);
    EXPECT_EQ(ReadBytes(path),
              "6-4\x93\x94"
              "2\x96\xC5\r\n3\r\nLOOP 2\r\n5\r\nEND");
    EXPECT_EQ(LoadPatternFile(path), text);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"p.txt"});
}

TEST(PatternFileTest, LoadsAFileOfExactlyTheLimit)
{
    TempFolder dir;
    const std::string path = dir / "limit.txt";
    WriteBytes(path, "");
    // Growing a file with truncate fills it with zero bytes, which gives the full size without
    // writing it out. Each zero byte loads as one zero character, so the text has as many units as
    // the file has bytes.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxPatternFileSize)), 0);
    EXPECT_EQ(LoadPatternFile(path), std::u16string(kMaxPatternFileSize, u'\0'));
}

TEST(PatternFileTest, FileErrorsNameTheFile)
{
    TempFolder dir;
    WriteBytes(dir / "huge.txt", "");
    // One byte over the limit, the nearest size that must be refused.
    ASSERT_EQ(::truncate((dir / "huge.txt").c_str(), static_cast<off_t>(kMaxPatternFileSize + 1)),
              0);
    WriteBytes(dir / "plain", "x");
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0666), 0);
    struct Case {
        const char* name;
        std::string path;
        bool save;
        // A fragment to be found anywhere in what(), so the wording around it may change freely.
        const char* reason;
    };
    const Case cases[] = {
        {"load a missing file", dir / "missing.txt", false, "No such file"},
        {"load a file over 16 MiB", dir / "huge.txt", false, "too large: limit 16777216"},
        {"save into a missing folder", dir / "missing/p.txt", true, "No such file"},
        {"save where the folder is a file", dir / "plain/p.txt", true, "Not a directory"},
        {"save to a named pipe, which stays one", dir / "pipe.txt", true, "a named pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            if (c.save) {
                // The text can be stored, so an error here can come only from the path.
                SavePatternFile(c.path, u"1\n");
            } else {
                LoadPatternFile(c.path);
            }
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.Info().file, c.path);
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
    struct stat st {};
    // Replacing the pipe with a regular file would also let a save finish, so the type is checked
    // after the loop.
    ASSERT_EQ(::stat((dir / "pipe.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace blinkcheck
