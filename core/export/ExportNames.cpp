#include "ExportNames.h"

#include <cstdio>

namespace blinkcheck {

namespace {

constexpr std::size_t kMaxTitleBytes = 120;

// The length of the white-space character that starts `text` (UTF-8), 0 when none starts
// it: ASCII's, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F and
// the full-width U+3000.
std::size_t SpaceAt(std::string_view text)
{
    if (text.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r')) return 1;
    if (text.size() >= 2 && b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (text.size() < 3) return 0;
    const unsigned c = (b(0) & 0x0FU) << 12 | (b(1) & 0x3FU) << 6 | (b(2) & 0x3FU);
    if ((b(0) & 0xF0) != 0xE0) return 0;
    const bool space = c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
                       c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
    return space ? 3 : 0;
}

}  // namespace

std::string ProposedFileName(const std::string& nameUtf8, std::string_view extension)
{
    std::string_view name = nameUtf8;
    while (const std::size_t n = SpaceAt(name)) name.remove_prefix(n);
    // From the end: a character's start is found by stepping back over continuation bytes.
    for (bool trimmed = true; trimmed && !name.empty();) {
        std::size_t start = name.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) --start;
        const std::size_t n = SpaceAt(name.substr(start));
        trimmed = n != 0 && start + n == name.size();
        if (trimmed) name.remove_suffix(n);
    }
    std::string base(name);
    for (char& ch : base) {
        if (ch == '/') ch = '_';
    }
    return (base.empty() ? std::string("pattern") : base) + "." + std::string(extension);
}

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
