// The CP932 tables the desktop and the browser page convert with (core/pattern/Cp932Data.cpp)
// against glibc's converter itself, one character at a time: arbitrary bytes decode, and
// arbitrary UTF-16 text encodes, exactly as glibc says, with the escapes of bytes that
// do not stand for a character of their own.
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Cp932Tables.h"
#include "ShiftJis.h"

namespace {

iconv_t decoder = iconv_open("UTF-16LE", "CP932");
iconv_t encoder = iconv_open("CP932", "UTF-16LE");

int lastErrno = 0;

// glibc's conversion of In through Cd, or "" with Ok false (and LastErrno) when it refuses
// any of it.
std::string Convert(iconv_t cd, std::string_view in, bool& ok)
{
    errno = 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
         inLeft == 0;
    lastErrno = errno;
    return ok ? std::string(out, sizeof out - outLeft) : std::string();
}

std::u16string Units(const std::string& le)
{
    std::u16string out;
    for (std::size_t i = 0; i + 1 < le.size(); i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(le[i]) |
                                            static_cast<unsigned char>(le[i + 1]) << 8));
    return out;
}

std::string Le(char16_t c)
{
    return {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
}

// One character's decoding: glibc's when it is one BMP character that glibc writes back
// as the same bytes, else the escape of each byte.
std::u16string ReferenceDecode(std::string_view code)
{
    bool ok = false;
    const std::u16string c = Units(Convert(decoder, code, ok));
    if (ok && c.size() == 1 && c[0] != 0xFFFF && (c[0] < 0xD800 || c[0] > 0xDFFF)) {
        bool back = false;
        if (Convert(encoder, Le(c[0]), back) == code && back) return c;
    }
    std::u16string escapes;
    for (const char b : code) escapes.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(b)));
    return escapes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1))
        std::abort();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Bytes -> text: a lead byte takes the next byte when that is a trail byte.
    std::u16string expected;
    for (std::size_t i = 0; i < size;) {
        // glibc calls a lone byte that starts a pair incomplete (EINVAL)
        bool single = false;
        Convert(decoder, bytes.substr(i, 1), single);
        const bool lead = !single && lastErrno == EINVAL && i + 1 < size &&
                          blinkcheck::IsCp932TrailByte(static_cast<unsigned char>(bytes[i + 1]));
        const std::size_t length = lead ? 2 : 1;
        expected += ReferenceDecode(bytes.substr(i, length));
        i += length;
    }
    if (blinkcheck::DecodeCp932(bytes) != expected) std::abort();

    // Text -> bytes: the same input read as UTF-16 units.
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    std::string want;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            want += '?';
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDCFF) {
            want += static_cast<char>(c - 0xDC00);
        } else {
            bool ok = false;
            const std::string code = (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFF ? std::string() : Convert(encoder, Le(c), ok);
            want += ok && !code.empty() && code.size() <= 2 ? code : std::string("?");
        }
    }
    if (blinkcheck::EncodeCp932Lossy(text) != want) std::abort();
    return 0;
}
