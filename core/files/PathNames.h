#pragma once
// Small questions about a path's text, answered without touching the file system.

#include <string>
#include <string_view>

namespace blinkcheck {

// The folder part of path: "." for a bare name, "/" for a name in the root folder.
std::string FolderOf(const std::string& path);

// Whether path ends in "." + Extension, the extension compared without regard to the case
// of ASCII letters (Extension given in lower case). A name that is only the extension
// (".gif") has none.
bool HasExtension(std::string_view path, std::string_view extension);

}  // namespace blinkcheck
