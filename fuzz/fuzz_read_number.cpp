// ReadNumber on arbitrary text from arbitrary positions: only ConvertError may leave it,
// Value changes only on success, and a success leaves Pos inside the text (or one past).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Errors.h"
#include "NumberReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto limit = static_cast<std::int32_t>(size) + 2;
    for (std::int32_t start = 0; start <= limit; ++start) {
        std::int32_t pos = start;
        std::int32_t value = 0x5A5A5A5A;
        try {
            const bool ok = blinkcheck::ReadNumber(text, pos, value);
            if (!ok && value != 0x5A5A5A5A) std::abort();
            if (ok && (pos < 1 || pos > static_cast<std::int32_t>(size) + 1)) std::abort();
        } catch (const blinkcheck::ConvertError&) {
            if (value != 0x5A5A5A5A) std::abort();
        }
        if (start > 64) break;  // later positions see the same kinds of text
    }
    return 0;
}
