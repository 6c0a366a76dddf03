// The page's benchmark cases run natively, as JSON for web/tests/bench.mjs.
//
//   web_native_bench              the cases of BenchCases.h
//   web_native_bench --link FILE  a share link's round trip for FILE's bytes (UTF-8 text):
//                                 deflate-raw and base64url, then back, as the page does
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "BenchCases.h"

namespace {

// Times work natively and prints the figures as one line of JSON. With --link, LinkRoundTrip sends
// a file's bytes through DeflateRaw and ToBase64Url, then back through FromBase64Url and
// InflateRaw, and reports the fastest run and the link's length. Otherwise main prints what
// RunBenchCases measured. A failed step throws, and nothing here catches it, so no figures are
// printed then.
std::string DeflateRaw(const std::string& in)
{
    // Zeroed allocator fields make zlib use its own allocation functions.
    z_stream s{};
    // The level and window of the browsers' CompressionStream('deflate-raw').
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // deflateBound gives the largest possible output, so one deflate call with Z_FINISH can
    // complete, and any status but Z_STREAM_END is an error.
    std::string out(deflateBound(&s, in.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

std::string InflateRaw(const std::string& in)
{
    z_stream s{};
    if (inflateInit2(&s, -15) != Z_OK) throw std::runtime_error("inflateInit2");
    std::string out;
    char buffer[1 << 16];
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    int status = Z_OK;
    // The unpacked size is not known beforehand, so the output is gathered in pieces of up to
    // 65536 bytes. Input that stops early ends the loop with a status other than Z_STREAM_END and
    // throws below.
    while (status == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(buffer);
        s.avail_out = sizeof buffer;
        status = inflate(&s, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - s.avail_out);
    }
    inflateEnd(&s);
    if (status != Z_STREAM_END) throw std::runtime_error("inflate");
    return out;
}

// A character's position is its 6-bit value, so both directions depend on this order.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string ToBase64Url(const std::string& in)
{
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(in[i]) << 16 |
                           static_cast<unsigned char>(in[i + 1]) << 8 |
                           static_cast<unsigned char>(in[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left over gives two characters and two give three, with no padding: "M" becomes
    // "TQ".
    if (i < in.size()) {
        const bool two = i + 1 < in.size();
        const unsigned v = static_cast<unsigned char>(in[i]) << 16 |
                           (two ? static_cast<unsigned char>(in[i + 1]) << 8 : 0U);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        if (two) out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::string FromBase64Url(const std::string& in)
{
    std::string out;
    out.reserve(in.size() / 4 * 3 + 2);
    unsigned v = 0;
    int bits = 0;
    for (const char c : in) {
        const char* at = std::strchr(kAlphabet, c);
        // strchr also finds the closing zero of the alphabet, so a zero character needs its own
        // test.
        if (at == nullptr || c == '\0') throw std::runtime_error("base64url");
        // Old bits are never masked off; they shift out of the top of v, and only the lowest bits
        // count. For "TQ", 19 then 16 make 1232 with 12 bits; shifted right by 4 that is 77, "M",
        // and the last 4 bits are dropped.
        v = v << 6 | static_cast<unsigned>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return out;
}

int LinkRoundTrip(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // Starts above any real time, so the first run always replaces it.
    double best = 1e300;
    std::size_t length = 0;
    for (int run = 0; run < 20; ++run) {
        const auto began = std::chrono::steady_clock::now();
        const std::string link = ToBase64Url(DeflateRaw(text));
        const std::string back = InflateRaw(FromBase64Url(link));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count();
        // Compared after the clock is read, so the check does not count towards the time.
        if (back != text) throw std::runtime_error("the link did not come back whole");
        best = std::min(best, ms);
        length = link.size();
    }
    std::printf("{\"linkMs\": %.6f, \"linkLength\": %zu}\n", best, length);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--link") == 0) return LinkRoundTrip(argv[2]);
    const blinkcheck::web::BenchFigures f = blinkcheck::web::RunBenchCases();
    std::printf(
        "{\"compileMs\": %.6f, \"expandMs\": %.6f, \"frameMs\": %.6f, \"gifMs\": %.6f, "
        "\"gifCycleMs\": %.1f, \"toggleMs\": %.6f}\n",
        f.compileMs, f.expandMs, f.frameMs, f.gifMs, f.gifCycleMs, f.toggleMs);
    return 0;
}
