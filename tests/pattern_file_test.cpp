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

struct LoadCase {
    const char* Name;
    std::string Bytes;
    std::u16string Text;
};

TEST(PatternFileTest, LoadedBytesBecomeEditorText)
{
    const LoadCase Cases[] = {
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
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(PatternTextFromBytes(C.Bytes), C.Text);
    }
}

TEST(PatternFileTest, EditorTextBecomesFileBytes)
{
    const LoadCase Cases[] = {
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
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(PatternTextToBytes(C.Text), C.Bytes);
    }
}

struct UnstorableCase {
    const char* Name;
    std::u16string Text;
    std::size_t Line;
    char32_t CodePoint;
    std::string LineText;  // UTF-8
};

const UnstorableCase Unstorable[] = {
    {"emoji on the first line", u"\U0001F600", 1, U'\U0001F600', "\U0001F600"},
    {"emoji on line 3", u"T3\n1\n2 \U0001F600\n", 3, U'\U0001F600', "2 \U0001F600"},
    {"accented letter after a final break", u"a\n\u00E9", 2, U'\u00E9', "\u00E9"},
    {"first of two bad lines", u"a\n\n\u00E9\n\U0001F600", 3, U'\u00E9', "\u00E9"},
};

TEST(PatternFileTest, UnstorableCharacterIsReportedWithItsLine)
{
    for (const auto& C : Unstorable) {
        SCOPED_TRACE(C.Name);
        try {
            PatternTextToBytes(C.Text);
            ADD_FAILURE() << "no PatternFileError";
        } catch (const PatternFileError& E) {
            EXPECT_EQ(E.line(), C.Line);
            EXPECT_EQ(E.codePoint(), C.CodePoint);
            EXPECT_TRUE(E.fileName().empty());
            EXPECT_EQ(E.Kind(), ErrorKind::Unstorable);
            EXPECT_EQ(E.Info().Line + 1, static_cast<int>(C.Line));
            EXPECT_EQ(E.Info().Value, static_cast<std::int64_t>(C.CodePoint));
            EXPECT_EQ(E.Info().LineText, C.LineText);
        }
    }
}

TEST(PatternFileTest, SaveWithUnstorableCharacterNamesFileAndLineAndKeepsTheOldFile)
{
    TempFolder Dir;
    const std::string Path = Dir / "p.txt";
    for (const auto& C : Unstorable) {
        SCOPED_TRACE(C.Name);
        WriteBytes(Path, "old\r\n");
        try {
            SavePatternFile(Path, C.Text);
            ADD_FAILURE() << "no PatternFileError";
        } catch (const PatternFileError& E) {
            EXPECT_EQ(E.fileName(), Path);
            EXPECT_EQ(E.line(), C.Line);
            EXPECT_EQ(E.Info().File, Path);
            EXPECT_EQ(E.Info().LineText, C.LineText);
        }
        EXPECT_EQ(ReadBytes(Path), "old\r\n");
        EXPECT_EQ(Dir.names(), std::set<std::string>{"p.txt"});
    }
}

// Any bytes, zero bytes too, with CR LF line breaks, including lead bytes right
// before a break and bytes that are no character.
std::string RandomPatternFile(std::mt19937& Rng)
{
    std::string Bytes;
    const std::size_t Length = Rng() % 3000;
    while (Bytes.size() < Length) {
        const unsigned Pick = Rng() % 16;
        if (Pick == 0) {
            Bytes += "\r\n";
        } else {
            unsigned char B;
            do {
                B = static_cast<unsigned char>(Rng());
            } while (B == '\r' || B == '\n');
            Bytes.push_back(static_cast<char>(B));
        }
    }
    return Bytes;
}

TEST(PatternFileTest, LoadingAndSavingGivesTheSameBytes)
{
    std::mt19937 Rng(1215);
    for (int Round = 0; Round < 300; ++Round) {
        const std::string Bytes = RandomPatternFile(Rng);
        ASSERT_EQ(PatternTextToBytes(PatternTextFromBytes(Bytes)), Bytes) << "round " << Round;
    }
}

TEST(PatternFileTest, SavedFileLoadsAsTheSameTextAndReplacesTheOldOne)
{
    TempFolder Dir;
    const std::string Path = Dir / "p.txt";
    WriteBytes(Path, "an older and longer pattern file\r\n");
    const std::u16string Text = u"6-4\u706F2\u6EC5\n3\nLOOP 2\n5\nEND";
    SavePatternFile(Path, Text);
    EXPECT_EQ(ReadBytes(Path),
              "6-4\x93\x94"
              "2\x96\xC5\r\n3\r\nLOOP 2\r\n5\r\nEND");
    EXPECT_EQ(LoadPatternFile(Path), Text);
    EXPECT_EQ(Dir.names(), std::set<std::string>{"p.txt"});
}

TEST(PatternFileTest, LoadsAFileOfExactlyTheLimit)
{
    TempFolder Dir;
    const std::string Path = Dir / "limit.txt";
    WriteBytes(Path, "");
    ASSERT_EQ(::truncate(Path.c_str(), static_cast<off_t>(MaxPatternFileSize)), 0);
    EXPECT_EQ(LoadPatternFile(Path), std::u16string(MaxPatternFileSize, u'\0'));
}

TEST(PatternFileTest, FileErrorsNameTheFile)
{
    TempFolder Dir;
    WriteBytes(Dir / "huge.txt", "");
    ASSERT_EQ(::truncate((Dir / "huge.txt").c_str(), static_cast<off_t>(MaxPatternFileSize + 1)),
              0);
    WriteBytes(Dir / "plain", "x");
    ASSERT_EQ(::mkfifo((Dir / "pipe.txt").c_str(), 0666), 0);
    struct Case {
        const char* Name;
        std::string Path;
        bool Save;
        const char* Reason;
    };
    const Case Cases[] = {
        {"load a missing file", Dir / "missing.txt", false, "No such file"},
        {"load a file over 16 MiB", Dir / "huge.txt", false, "too large: limit 16777216"},
        {"save into a missing folder", Dir / "missing/p.txt", true, "No such file"},
        {"save where the folder is a file", Dir / "plain/p.txt", true, "Not a directory"},
        {"save to a named pipe, which stays one", Dir / "pipe.txt", true, "a named pipe"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        try {
            if (C.Save) {
                SavePatternFile(C.Path, u"1\n");
            } else {
                LoadPatternFile(C.Path);
            }
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& E) {
            const std::string What = E.what();
            EXPECT_EQ(E.Info().File, C.Path);
            EXPECT_NE(What.find(C.Reason), std::string::npos) << What;
        }
    }
    struct stat St {};
    ASSERT_EQ(::stat((Dir / "pipe.txt").c_str(), &St), 0);
    EXPECT_TRUE(S_ISFIFO(St.st_mode));
}

}  // namespace
}  // namespace blinkcheck
