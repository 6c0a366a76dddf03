#pragma once
// The command line's wording of the core's errors, in English: one function per kind of
// error, and no sentence about an error assembled anywhere else.

#include <string>
#include <string_view>

#include "Errors.h"
#include "PatternCheck.h"
#include "PatternScanner.h"

namespace blinkcheck {

// The English message for info, without the file name prefix of a pattern error:
// "line N: <what went wrong>: \"<line text>\"" for errors in a pattern, "cannot read
// \"<file>\": ..." for file errors.
std::string EnglishErrorMessage(const ErrorInfo& info);

// The same message without its "line N: " prefix, for output that names the line itself
// ("FILE:LINE: error: MESSAGE").
std::string ErrorProblem(const ErrorInfo& info);

// text from outside (titles, line texts) made safe for a terminal: control characters
// below 0x20 except TAB, and DEL, become "\x1B" style escapes; a backslash stays as it is.
std::string EscapeControls(std::string_view text);

// A chart header's count line: "4 circuits, 34 steps".
std::string ChartCounts(int circuits, std::size_t steps);

// FILE as messages name it: "<stdin>" for "-".
std::string ShownFileName(const std::string& file);

// Warnings about a pattern that compiles but plays nothing.
// The title is the text's last line: the pattern has no body to compile.
std::string NoBodyWarning();
// The pattern titled title (UTF-8) compiles to no steps.
std::string NoStepsWarning(const std::string& title);

// The last line of check: "6 patterns, 3 with errors", and ", 2 warnings" when there are.
std::string CheckSummary(const CheckTally& tally);

// An --all run stopped at its total-size cap: files files written, Bytes bytes in all, at
// or over the cap of cap bytes; Left patterns not exported.
std::string TotalCapMessage(std::int64_t files, std::int64_t bytes, std::int64_t cap,
                            std::int64_t left);

// The finding in English, one sentence or two, without the line number.
std::string EnglishFindingMessage(const Finding& finding);

}  // namespace blinkcheck
