#include "PathNames.h"

#include <cctype>

namespace blinkcheck {

std::string FolderOf(const std::string& Path)
{
    const auto Slash = Path.rfind('/');
    if (Slash == std::string::npos) return ".";
    if (Slash == 0) return "/";
    return Path.substr(0, Slash);
}

bool HasExtension(std::string_view Path, std::string_view Extension)
{
    if (Path.size() <= Extension.size() + 1 || Path[Path.size() - Extension.size() - 1] != '.') {
        return false;
    }
    const std::string_view Tail = Path.substr(Path.size() - Extension.size());
    for (std::size_t I = 0; I < Extension.size(); ++I) {
        if (std::tolower(static_cast<unsigned char>(Tail[I])) != Extension[I]) return false;
    }
    return true;
}

}  // namespace blinkcheck
