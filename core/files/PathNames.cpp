/*
 * Splits and compares path text by position alone, counting only '/' as a separator.
 */
#include "PathNames.h"

#include <cctype>

namespace blinkcheck {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/a" the substr below would give an empty string.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool HasExtension(std::string_view path, std::string_view extension)
{
    // Size goes first so the index cannot wrap; "a.gif" has 5 > 4, dot at 1.
    if (path.size() <= extension.size() + 1 || path[path.size() - extension.size() - 1] != '.') {
        return false;
    }
    const std::string_view tail = path.substr(path.size() - extension.size());
    for (std::size_t i = 0; i < extension.size(); ++i) {
        // tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(tail[i])) != extension[i]) return false;
    }
    return true;
}

}  // namespace blinkcheck
