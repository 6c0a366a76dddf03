#pragma once
// Names of exported files that the command line and the page both give.

#include <string>
#include <string_view>

namespace blinkcheck {

// A file name made of the pattern's number and name: "NNN-<name>.<extension>", the name
// (PatternName, as UTF-8) without "/", "\" or control characters, blanks and dots at its ends
// dropped, cut to 120 bytes at a character's start. One name per pattern of an export of
// every pattern.
std::string ExportFileName(int number, const std::string& titleUtf8, std::string_view extension);

// The name a save dialog proposes for one pattern's export: the pattern's name (UTF-8)
// without white space at its ends (Unicode's, the full-width space included), "/" as "_",
// "pattern" when nothing is left; then ".<extension>".
std::string ProposedFileName(const std::string& nameUtf8, std::string_view extension);

}  // namespace blinkcheck
