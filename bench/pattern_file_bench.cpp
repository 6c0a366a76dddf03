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
    const std::string Block =
        "6-4\x93\x94"
        "2\x96\xC5\r\n"  // title
        "LOOP 2\r\n0x3F\r\n$0F\r\n110011B\r\nEND\r\n"
        "' \x93\x5F\x96\xC5\x83\x70\x83\x5E\x81\x5B\x83\x93\r\n";  // comment
    std::string Bytes;
    Bytes.reserve(MaxPatternFileSize);
    while (Bytes.size() + Block.size() <= MaxPatternFileSize) Bytes += Block;
    return Bytes;
}

// Random bytes: many invalid sequences, the slow path of a lossless decoder.
std::string RandomBytes()
{
    std::mt19937 Rng(16);
    std::string Bytes(MaxPatternFileSize, '\0');
    for (char& B : Bytes) B = static_cast<char>(Rng() | 1);  // no zero byte
    return Bytes;
}

void SetBytes(benchmark::State& State, std::size_t Size)
{
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) *
                            static_cast<std::int64_t>(Size));
}

// Loading a 16 MiB file into editor text, as the load button does after reading it.
void BM_PatternTextFromBytes(benchmark::State& State)
{
    const std::string Bytes = LargePatternFile();
    for (auto _ : State) benchmark::DoNotOptimize(PatternTextFromBytes(Bytes));
    SetBytes(State, Bytes.size());
}
BENCHMARK(BM_PatternTextFromBytes)->Unit(benchmark::kMillisecond);

// Saving that text back: encoding, line breaks, and the unstorable-character check.
void BM_PatternTextToBytes(benchmark::State& State)
{
    const std::string Bytes = LargePatternFile();
    const std::u16string Text = PatternTextFromBytes(Bytes);
    for (auto _ : State) benchmark::DoNotOptimize(PatternTextToBytes(Text));
    SetBytes(State, Bytes.size());
}
BENCHMARK(BM_PatternTextToBytes)->Unit(benchmark::kMillisecond);

void BM_DecodeRandomBytes(benchmark::State& State)
{
    const std::string Bytes = RandomBytes();
    for (auto _ : State) benchmark::DoNotOptimize(DecodeCp932(Bytes));
    SetBytes(State, Bytes.size());
}
BENCHMARK(BM_DecodeRandomBytes)->Unit(benchmark::kMillisecond);

// A 16 MiB save on each of SaveFile's paths, fsync included: a plain file is replaced;
// a second hard link makes it a rewrite in place (reserve, write, cut, under a lock).
// The folder is $TMPDIR (default /tmp), so the figure is that file system's.
void BM_SaveFile16MiB(benchmark::State& State)
{
    const bool InPlace = State.range(0) != 0;
    const char* Base = std::getenv("TMPDIR");
    std::string Folder = std::string(Base != nullptr && Base[0] == '/' ? Base : "/tmp") +
                         "/blinkcheck-bench-XXXXXX";
    if (::mkdtemp(Folder.data()) == nullptr) {
        State.SkipWithError("no temporary folder");
        return;
    }
    const std::string Path = Folder + "/p.txt";
    const std::string Bytes = LargePatternFile();
    SaveFile(Path, Bytes);
    if (InPlace && ::link(Path.c_str(), (Folder + "/link.txt").c_str()) != 0) {
        State.SkipWithError("no hard link");
    } else if (ChooseSaveMethod(Path) != (InPlace ? SaveMethod::InPlace : SaveMethod::Replace)) {
        State.SkipWithError("unexpected save method");
    } else {
        for (auto _ : State) SaveFile(Path, Bytes);
        SetBytes(State, Bytes.size());
    }
    std::error_code Ec;
    std::filesystem::remove_all(Folder, Ec);
}
BENCHMARK(BM_SaveFile16MiB)->ArgName("in_place")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace blinkcheck
