// A settings file of arbitrary bytes: loading it and looking names up never
// fails, and a value written into that store reads back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SettingsStore.h"

namespace {

const std::string& SettingsPath()
{
    static const std::string kPath = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/fuzz_settings-" +
               std::to_string(::getpid()) + ".sys";
    }();
    return kPath;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = SettingsPath();
    WriteFile(path, bytes);
    blinkcheck::UseSettingsFile(path);
    if (!blinkcheck::LoadSettings()) std::abort();

    // names taken from the file itself, so lookups hit as well as miss
    blinkcheck::ReadSetting("SaveFileName");
    const std::string_view name = bytes.substr(0, bytes.find('='));
    blinkcheck::ReadSetting(name.substr(0, 64));

    const std::string value(bytes.substr(size / 2));
    blinkcheck::WriteSetting(name.substr(0, 64), value);
    if (blinkcheck::ReadSetting(name.substr(0, 64)) != value) std::abort();
    blinkcheck::WriteSetting(name.substr(0, 64), "");
    blinkcheck::ReadSetting(name.substr(0, 64));  // a later line with the same name may answer now

    blinkcheck::ResetSettings();
    ::unlink(path.c_str());
    return 0;
}
