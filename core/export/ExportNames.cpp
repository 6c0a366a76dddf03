#include "ExportNames.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace blinkcheck {

namespace {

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

// Whether byte i of text starts a character (is no UTF-8 continuation byte).
bool StartsCharacter(std::string_view text, std::size_t i)
{
    return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
}

// Whether `word` (ASCII) names a device Windows keeps: CON, PRN, AUX, NUL, COM0..9,
// LPT0..9 and COM or LPT with a superscript one, two or three, in any letter case.
bool IsDeviceName(std::string_view word)
{
    std::string upper(word);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    const std::string_view head = std::string_view(upper).substr(0, 3);
    if (head != "COM" && head != "LPT") return false;
    const std::string_view tail = std::string_view(upper).substr(3);
    static constexpr std::array<std::string_view, 3> kSuperscripts = {"\xC2\xB9", "\xC2\xB2",
                                                                      "\xC2\xB3"};
    return (tail.size() == 1 && tail[0] >= '0' && tail[0] <= '9') ||
           std::find(kSuperscripts.begin(), kSuperscripts.end(), tail) != kSuperscripts.end();
}

}  // namespace

std::string PortableFileStem(std::string_view stem, std::size_t maxBytes)
{
    std::string out;
    out.reserve(stem.size());
    for (std::size_t i = 0; i < stem.size(); ++i) {
        const auto u = static_cast<unsigned char>(stem[i]);
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
        if (u == 0xC2 && i + 1 < stem.size() && static_cast<unsigned char>(stem[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(stem[i + 1]) <= 0x9F) {
            out += '_';
            ++i;
            continue;
        }
        const bool refused =
            u < 0x20 || u == 0x7F ||
            std::string_view("<>:\"/\\|?*").find(stem[i]) != std::string_view::npos;
        out += refused ? '_' : stem[i];
    }
    // Windows drops dots and blanks at a name's end, so two names would be one there.
    const auto trimEnd = [&out] {
        while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    };
    trimEnd();
    const std::size_t dot = out.find('.');
    if (IsDeviceName(std::string_view(out).substr(0, dot))) {
        out.insert(dot == std::string::npos ? out.size() : dot, 1, '_');
    }
    if (out.size() > maxBytes) {
        std::size_t cut = maxBytes;
        while (cut > 0 && !StartsCharacter(out, cut)) --cut;
        out.resize(cut);
        trimEnd();
    }
    return out;
}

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
    const std::string base = PortableFileStem(name);
    return (base.empty() ? std::string("pattern") : base) + "." + std::string(extension);
}

std::string NumberedExportName(int number, const std::string& titleUtf8, std::string_view extension)
{
    std::string_view title = titleUtf8;
    const auto first = title.find_first_not_of(" .");
    title.remove_prefix(first == std::string_view::npos ? title.size() : first);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d", number);
    std::string stem(prefix);
    if (!title.empty()) {
        stem += '-';
        stem += title;
    }
    return PortableFileStem(stem) + "." + std::string(extension);
}

}  // namespace blinkcheck
