#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "PatternFile.h"
#include "SafeFile.h"
#include "ShiftJis.h"

namespace blinkcheck {
namespace {

// A largest loadable pattern file: Japanese titles, steps and comments, CR LF breaks.
std::string LargePatternFile()
{
    const std::string block =
        "6-4\x93\x94"
        "2\x96\xC5\r\n"  // title
        "LOOP 2\r\n0x3F\r\n$0F\r\n110011B\r\nEND\r\n"
        "' \x93\x5F\x96\xC5\x83\x70\x83\x5E\x81\x5B\x83\x93\r\n";  // comment
    std::string bytes;
    bytes.reserve(kMaxPatternFileSize);
    while (bytes.size() + block.size() <= kMaxPatternFileSize) bytes += block;
    return bytes;
}

// Random bytes: many invalid sequences, the slow path of a lossless decoder.
std::string RandomBytes()
{
    std::mt19937 rng(16);
    std::string bytes(kMaxPatternFileSize, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() | 1);  // no zero byte
    return bytes;
}

void SetBytes(benchmark::State& state, std::size_t size)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(size));
}

// Loading a 16 MiB file into editor text, as the load button does after reading it.
void BM_PatternTextFromBytes(benchmark::State& state)
{
    const std::string bytes = LargePatternFile();
    for (auto _ : state) benchmark::DoNotOptimize(PatternTextFromBytes(bytes));
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_PatternTextFromBytes)->Unit(benchmark::kMillisecond);

// Saving that text back: encoding, line breaks, and the unstorable-character check.
void BM_PatternTextToBytes(benchmark::State& state)
{
    const std::string bytes = LargePatternFile();
    const std::u16string text = PatternTextFromBytes(bytes);
    for (auto _ : state) benchmark::DoNotOptimize(PatternTextToBytes(text));
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_PatternTextToBytes)->Unit(benchmark::kMillisecond);

void BM_DecodeRandomBytes(benchmark::State& state)
{
    const std::string bytes = RandomBytes();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeCp932(bytes));
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_DecodeRandomBytes)->Unit(benchmark::kMillisecond);

// A 16 MiB save on each of SaveFile's paths, fsync included: a plain file is replaced;
// a second hard link makes it a rewrite in place (reserve, write, cut, under a lock).
// The folder is $TMPDIR (default /tmp), so the figure is that file system's.
void BM_SaveFile16MiB(benchmark::State& state)
{
    const bool inPlace = state.range(0) != 0;
    const char* base = std::getenv("TMPDIR");
    std::string folder =
        std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/blinkcheck-bench-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/p.txt";
    const std::string bytes = LargePatternFile();
    SaveFile(path, bytes);
    if (inPlace && ::link(path.c_str(), (folder + "/link.txt").c_str()) != 0) {
        state.SkipWithError("no hard link");
    } else if (ChooseSaveMethod(path) != (inPlace ? SaveMethod::InPlace : SaveMethod::Replace)) {
        state.SkipWithError("unexpected save method");
    } else {
        for (auto _ : state) SaveFile(path, bytes);
        SetBytes(state, bytes.size());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_SaveFile16MiB)->ArgName("in_place")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace blinkcheck
