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

iconv_t Decoder = iconv_open("UTF-16LE", "CP932");
iconv_t Encoder = iconv_open("CP932", "UTF-16LE");

int LastErrno = 0;

// glibc's conversion of In through Cd, or "" with Ok false (and LastErrno) when it refuses
// any of it.
std::string Convert(iconv_t Cd, std::string_view In, bool& Ok)
{
    errno = 0;
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
    char Out[16];
    char* InPtr = const_cast<char*>(In.data());
    std::size_t InLeft = In.size();
    char* OutPtr = Out;
    std::size_t OutLeft = sizeof Out;
    Ok = iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft) != static_cast<std::size_t>(-1) &&
         InLeft == 0;
    LastErrno = errno;
    return Ok ? std::string(Out, sizeof Out - OutLeft) : std::string();
}

std::u16string Units(const std::string& Le)
{
    std::u16string Out;
    for (std::size_t I = 0; I + 1 < Le.size(); I += 2)
        Out.push_back(static_cast<char16_t>(static_cast<unsigned char>(Le[I]) |
                                            static_cast<unsigned char>(Le[I + 1]) << 8));
    return Out;
}

std::string Le(char16_t C)
{
    return {static_cast<char>(C & 0xFF), static_cast<char>(C >> 8)};
}

// One character's decoding: glibc's when it is one BMP character that glibc writes back
// as the same bytes, else the escape of each byte.
std::u16string ReferenceDecode(std::string_view Code)
{
    bool Ok = false;
    const std::u16string C = Units(Convert(Decoder, Code, Ok));
    if (Ok && C.size() == 1 && C[0] != 0xFFFF && (C[0] < 0xD800 || C[0] > 0xDFFF)) {
        bool Back = false;
        if (Convert(Encoder, Le(C[0]), Back) == Code && Back) return C;
    }
    std::u16string Escapes;
    for (const char B : Code) Escapes.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(B)));
    return Escapes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (Decoder == reinterpret_cast<iconv_t>(-1) || Encoder == reinterpret_cast<iconv_t>(-1))
        std::abort();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Bytes -> text: a lead byte takes the next byte when that is a trail byte.
    std::u16string expected;
    for (std::size_t I = 0; I < size;) {
        // glibc calls a lone byte that starts a pair incomplete (EINVAL)
        bool Single = false;
        Convert(Decoder, bytes.substr(I, 1), Single);
        const bool Lead = !Single && LastErrno == EINVAL && I + 1 < size &&
                          blinkcheck::IsCp932TrailByte(static_cast<unsigned char>(bytes[I + 1]));
        const std::size_t Length = Lead ? 2 : 1;
        expected += ReferenceDecode(bytes.substr(I, Length));
        I += Length;
    }
    if (blinkcheck::DecodeCp932(bytes) != expected) std::abort();

    // Text -> bytes: the same input read as UTF-16 units.
    std::u16string text;
    for (std::size_t I = 0; I + 1 < size; I += 2) text.push_back(static_cast<char16_t>(data[I] | data[I + 1] << 8));
    std::string want;
    for (std::size_t I = 0; I < text.size(); ++I) {
        const char16_t C = text[I];
        if (C >= 0xD800 && C <= 0xDBFF && I + 1 < text.size() && text[I + 1] >= 0xDC00 && text[I + 1] <= 0xDFFF) {
            want += '?';
            ++I;
        } else if (C >= 0xDC00 && C <= 0xDCFF) {
            want += static_cast<char>(C - 0xDC00);
        } else {
            bool Ok = false;
            const std::string Code = (C >= 0xD800 && C <= 0xDFFF) || C == 0xFFFF ? std::string() : Convert(Encoder, Le(C), Ok);
            want += Ok && !Code.empty() && Code.size() <= 2 ? Code : std::string("?");
        }
    }
    if (blinkcheck::EncodeCp932Lossy(text) != want) std::abort();
    return 0;
}
