#pragma once
// Names of exported files that the command line, the window and the page all give.

#include <cstddef>
#include <string>
#include <string_view>

namespace blinkcheck {

// The most bytes of UTF-8 a file name keeps before its extension: Linux and macOS store
// 255, and browsers refuse a download whose name comes near that.
inline constexpr std::size_t kMaxFileStemBytes = 200;

// Stem (UTF-8) made a name that Windows, macOS and Linux can all store, for a file saved
// as stem + "." + extension: each of < > : " / \ | ? * and each control character (C0,
// DEL, C1) becomes "_"; it is cut to MaxBytes at a character's start; dots and blanks at
// its end are dropped; a name Windows keeps for a device (CON, PRN, AUX, NUL, COM0..9,
// LPT0..9, in any letter case, alone or before a ".") gets "_" after that word. May give "".
std::string PortableFileStem(std::string_view stem, std::size_t maxBytes = kMaxFileStemBytes);

// A file name made of the pattern's number and name: "NNN-<name>.<extension>", the name
// (PatternName, as UTF-8) without blanks and dots at its start, the whole before the
// extension a PortableFileStem. One name per pattern of an export of every pattern.
std::string NumberedExportName(int number, const std::string& titleUtf8,
                               std::string_view extension);

// The name a save dialog proposes for one pattern's export: the pattern's name (UTF-8)
// without white space at its ends (Unicode's, the full-width space included), made a
// PortableFileStem, "pattern" when nothing is left; then ".<extension>".
std::string ProposedFileName(const std::string& nameUtf8, std::string_view extension);

}  // namespace blinkcheck
