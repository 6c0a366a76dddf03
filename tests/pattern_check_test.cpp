#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "JapaneseMessages.h"
#include "PatternCheck.h"
#include "PatternCompiler.h"

namespace blinkcheck {
namespace {

struct Seen {
    int titleLine;
    bool failed;
    ErrorKind kind;
};

// CheckPatternFile over bytes, with every result counted and kept.
CheckTally CheckBytes(const std::string& bytes, std::vector<Seen>* seen = nullptr)
{
    CheckTally tally;
    CheckPatternFile(bytes, [&](const PatternCheck& c) {
        tally.Add(c);
        if (seen != nullptr) {
            seen->push_back({c.titleLine, c.fault != nullptr,
                             c.fault != nullptr ? c.fault->kind : ErrorKind::FileRead});
        }
    });
    return tally;
}

TEST(CheckTally, CountsPatternsAndFailuresButNotTheZeroByte)
{
    const struct {
        const char* name;
        std::string text;
        std::int64_t patterns;
        std::int64_t failing;
        std::int64_t warnings;
    } cases[] = {
        {"empty text", "", 0, 0, 0},
        {"one good, one bad", "*4 a\r\n1\r\n*X b\r\n1\r\n", 2, 1, 0},
        {"a title on the last line is a pattern", "*4 a\r\n1\r\n*4 last", 2, 0, 0},
        {"a zero byte is no pattern", std::string("*4 a\r\n1\r\nx\0y\r\n*X b\r\n1\r\n", 25), 1, 1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckTally tally = CheckBytes(c.text);
        EXPECT_EQ(tally.patterns, c.patterns);
        EXPECT_EQ(tally.failing, c.failing);
        EXPECT_EQ(tally.warnings, c.warnings);
    }
}

TEST(CheckTally, JapaneseSummaryWordsTheTally)
{
    CheckTally none;
    EXPECT_EQ(ja::CheckSummary(none), "パターンがありません。");
    CheckTally clean{3, 0, 0};
    EXPECT_EQ(ja::CheckSummary(clean), "パターン 3 個、エラーはありません。");
    CheckTally mixed{12000, 2, 1};
    EXPECT_EQ(ja::CheckSummary(mixed),
              "パターン 1万2000 個のうち、2 個にエラーがあります。警告が 1 件あります。");
}

}  // namespace
}  // namespace blinkcheck
