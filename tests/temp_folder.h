#pragma once
// A private temporary folder for tests that touch files, removed afterwards,
// plus small helpers to put bytes on disk and look at them.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

namespace blinkcheck::testing {

class TempFolder {
public:
    TempFolder()
    {
        const char* Base = std::getenv("TMPDIR");
        std::string Pattern = std::string(Base != nullptr && Base[0] == '/' ? Base : "/tmp") +
                              "/blinkcheck-test-XXXXXX";
        if (::mkdtemp(Pattern.data()) == nullptr) std::abort();
        Path_ = Pattern;
    }
    ~TempFolder()
    {
        // a test may have left a folder read-only; make everything removable first
        std::error_code Ec;
        for (auto It = std::filesystem::recursive_directory_iterator(Path_, Ec);
             !Ec && It != std::filesystem::recursive_directory_iterator(); It.increment(Ec)) {
            if (It->is_directory(Ec)) ::chmod(It->path().c_str(), 0700);
        }
        ::chmod(Path_.c_str(), 0700);
        std::filesystem::remove_all(Path_, Ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return Path_; }
    std::string operator/(std::string_view Name) const { return Path_ + "/" + std::string(Name); }

    // Names of the entries in the folder (to spot leftover temporary files).
    std::set<std::string> names() const
    {
        std::set<std::string> Names;
        for (const auto& Entry : std::filesystem::directory_iterator(Path_))
            Names.insert(Entry.path().filename().string());
        return Names;
    }

private:
    std::string Path_;
};

inline void WriteBytes(const std::string& Path, std::string_view Bytes)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline std::string ReadBytes(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::string& Path)
{
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0;
}

inline unsigned FileMode(const std::string& Path)
{
    struct stat St {};
    ::stat(Path.c_str(), &St);
    return St.st_mode & 07777;
}

// Permission bits do not stop root (tests often run as root in containers).
inline bool PermissionsIgnored()
{
    return ::geteuid() == 0;
}

// Caps the size of files this process writes at Bytes while it lives, so a write past
// it fails as on a full disk, even for root (SIGXFSZ ignored, the write gets EFBIG).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &Saved_);
        OldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit Small = Saved_;
        Small.rlim_cur = Bytes;
        Active_ = ::setrlimit(RLIMIT_FSIZE, &Small) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &Saved_);
        std::signal(SIGXFSZ, OldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return Active_; }

private:
    struct rlimit Saved_ {};
    void (*OldHandler_)(int) = SIG_DFL;
    bool Active_ = false;
};

}  // namespace blinkcheck::testing
