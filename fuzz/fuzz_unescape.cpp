// UnescapeText on arbitrary bytes never fails, and EscapeText of arbitrary bytes
// is one safe name=value field that UnescapeText turns back into the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SettingText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string unescaped = blinkcheck::UnescapeText(bytes);
    // no escape yields more bytes than it is written with
    if (unescaped.size() > size) std::abort();

    const std::string escaped = blinkcheck::EscapeText(bytes);
    for (const char c : escaped) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || c == '=' || c == ',' || c == '"' || c == '\'') std::abort();
    }
    if (blinkcheck::UnescapeText(escaped) != bytes) std::abort();
    return 0;
}
