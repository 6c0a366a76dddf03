#include "ExportNames.h"

#include <cstdio>

namespace blinkcheck {

namespace {

constexpr std::size_t kMaxTitleBytes = 120;

}  // namespace

std::string ExportFileName(int number, const std::string& titleUtf8, std::string_view extension)
{
    std::string safe;
    for (const char ch : titleUtf8) {
        const auto u = static_cast<unsigned char>(ch);
        safe += (u < 0x20 || u == 0x7F || ch == '/' || ch == '\\') ? '_' : ch;
    }
    const auto first = safe.find_first_not_of(" .");
    safe = first == std::string::npos ? "" : safe.substr(first);
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) {
        safe.pop_back();
    }
    if (safe.size() > kMaxTitleBytes) {
        // Cut before a UTF-8 continuation byte, never inside a character.
        std::size_t cut = kMaxTitleBytes;
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        safe.resize(cut);
    }
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d", number);
    return std::string(prefix) + (safe.empty() ? "" : "-") + safe + "." + std::string(extension);
}

}  // namespace blinkcheck
