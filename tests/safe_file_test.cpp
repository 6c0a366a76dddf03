// Whole-file reads with a size limit, and saves that never leave a half-written file.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "Errors.h"
#include "SafeFile.h"
#include "temp_folder.h"

namespace blinkcheck {
namespace {

using testing::FileExists;
using testing::FileMode;
using testing::PermissionsIgnored;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Runs F, expecting a FileError about Path whose description holds Reason.
void ExpectFileError(const std::function<void()>& F, const std::string& Path,
                     const std::string& Reason)
{
    try {
        F();
        ADD_FAILURE() << "no FileError";
    } catch (const FileError& E) {
        const std::string What = E.what();
        EXPECT_EQ(E.Info().File, Path);
        EXPECT_NE(What.find(Reason), std::string::npos) << What;
    }
}

TEST(SafeFileTest, ReadsEveryByteUpToTheLimit)
{
    TempFolder Dir;
    const std::string Bytes("a\0b\r\n\xFF", 6);
    WriteBytes(Dir / "f", Bytes);
    EXPECT_EQ(ReadFileBytes(Dir / "f", 6), Bytes);
    WriteBytes(Dir / "empty", "");
    EXPECT_EQ(ReadFileBytes(Dir / "empty", 0), "");
}

TEST(SafeFileTest, ReadErrorsNameTheFileAndTheReason)
{
    TempFolder Dir;
    WriteBytes(Dir / "eleven", "01234567890");
    WriteBytes(Dir / "big", std::string(3u * 1024u * 1024u, 'x'));
    ::mkdir((Dir / "folder").c_str(), 0700);
    WriteBytes(Dir / "secret", "x");
    ::chmod((Dir / "secret").c_str(), 0);
    ASSERT_EQ(::mkfifo((Dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* Name;
        std::string Path;
        std::size_t Max;
        const char* Reason;
        bool NeedsPermissions;
    };
    const Case Cases[] = {
        {"missing file", Dir / "missing", 100, "No such file", false},
        {"a folder", Dir / "folder", 100, "a folder", false},
        {"a named pipe without writer does not hang", Dir / "pipe", 100, "a named pipe", false},
        {"a device", "/dev/zero", 100, "a character device", false},
        {"one byte over the limit", Dir / "eleven", 10, "too large: limit 10", false},
        {"limit in whole MiB", Dir / "big", 2u * 1024u * 1024u, "too large: limit 2097152", false},
        {"no read permission", Dir / "secret", 100, "Permission denied", true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.NeedsPermissions && PermissionsIgnored()) continue;  // root reads it anyway
        ExpectFileError([&] { ReadFileBytes(C.Path, C.Max); }, C.Path, C.Reason);
    }
}

TEST(SafeFileTest, SaveCreatesOrReplacesAndLeavesNoTemporaryFile)
{
    TempFolder Dir;
    const std::string Path = Dir / "a.txt";
    WriteFileAtomically(Path, "first");
    EXPECT_EQ(ReadBytes(Path), "first");
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    EXPECT_EQ(FileMode(Path), 0666u & ~Mask);

    ::chmod(Path.c_str(), 0640);
    WriteFileAtomically(Path, std::string("second\0", 7));
    EXPECT_EQ(ReadBytes(Path), std::string("second\0", 7));
    EXPECT_EQ(FileMode(Path), 0640u) << "the replaced file keeps its permission bits";
    EXPECT_EQ(Dir.names(), std::set<std::string>{"a.txt"});
}

TEST(SafeFileTest, SaveThroughASymbolicLinkReplacesItsTarget)
{
    TempFolder Dir;
    ::mkdir((Dir / "real").c_str(), 0700);
    WriteBytes(Dir / "real/a.txt", "old");
    ASSERT_EQ(::symlink("real/a.txt", (Dir / "link.txt").c_str()), 0);
    WriteFileAtomically(Dir / "link.txt", "new");
    struct stat St {};
    ASSERT_EQ(::lstat((Dir / "link.txt").c_str(), &St), 0);
    EXPECT_TRUE(S_ISLNK(St.st_mode));
    EXPECT_EQ(ReadBytes(Dir / "real/a.txt"), "new");
}

TEST(SafeFileTest, FailedSaveLeavesTheOldFileWhole)
{
    TempFolder Dir;
    WriteBytes(Dir / "plain", "x");
    ::mkdir((Dir / "folder").c_str(), 0700);
    ::mkdir((Dir / "locked").c_str(), 0700);
    WriteBytes(Dir / "locked/a.txt", "old");
    ::chmod((Dir / "locked").c_str(), 0500);
    WriteBytes(Dir / "readonly.txt", "old");
    ::chmod((Dir / "readonly.txt").c_str(), 0444);
    struct Case {
        const char* Name;
        std::string Path;
        const char* Reason;
        bool NeedsPermissions;
    };
    const Case Cases[] = {
        {"folder is a regular file", Dir / "plain/a.txt", "Not a directory", false},
        {"folder does not exist", Dir / "missing/a.txt", "No such file", false},
        {"target is a folder", Dir / "folder", "a folder", false},
        {"folder cannot be written", Dir / "locked/a.txt", "Permission denied", true},
        {"file without write bits, even for root", Dir / "readonly.txt", "Permission denied",
         false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.NeedsPermissions && PermissionsIgnored()) continue;  // root writes anyway
        const bool Existed = FileExists(C.Path);
        const bool IsFile = Existed && !std::filesystem::is_directory(C.Path);
        const std::string Old = IsFile ? ReadBytes(C.Path) : std::string();
        ExpectFileError([&] { WriteFileAtomically(C.Path, "new"); }, C.Path, C.Reason);
        EXPECT_EQ(FileExists(C.Path), Existed);
        if (IsFile) {
            EXPECT_EQ(ReadBytes(C.Path), Old);
        }
    }
    ::chmod((Dir / "locked").c_str(), 0700);
    EXPECT_EQ(Dir.names(), (std::set<std::string>{"plain", "folder", "locked", "readonly.txt"}));
}

TEST(SafeFileTest, FileWithoutWriteBitsIsReadOnlyForEveryone)
{
    TempFolder Dir;
    const struct {
        const char* Name;
        mode_t Mode;
        bool ReadOnly;
    } Cases[] = {
        {"writable by its owner", 0644, false},
        {"write-only", 0200, false},
        {"no write bit", 0444, true},
        {"owner may only read", 0400, true},
        {"no bits at all", 0, true},
        // root passes the access check; anyone else is held to the owner's bits
        {"writable by others but not its owner", 0466, !PermissionsIgnored()},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Path = Dir / C.Name;
        WriteBytes(Path, "x");
        ::chmod(Path.c_str(), C.Mode);
        EXPECT_EQ(IsMarkedReadOnly(Path), C.ReadOnly);
    }
    EXPECT_FALSE(IsMarkedReadOnly(Dir / "missing"));
}

TEST(SafeFileTest, DiskFullMidwayLeavesTheOldFileWholeAndNoTemporaryFile)
{
    // A file size limit makes the write fail partway, as a full disk would, even for root.
    TempFolder Dir;
    const std::string Path = Dir / "a.txt";
    WriteBytes(Path, "old content");
    struct rlimit Saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Saved), 0);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit Small = Saved;
    Small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
    ExpectFileError([&] { WriteFileAtomically(Path, std::string(10000, 'n')); }, Path,
                    "File too large");
    ::setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);
    EXPECT_EQ(ReadBytes(Path), "old content");
    EXPECT_EQ(Dir.names(), std::set<std::string>{"a.txt"});
}

TEST(SafeFileTest, OverwriteRewritesTheSameFileAndNeverCreatesOne)
{
    TempFolder Dir;
    const std::string Path = Dir / "a.txt";
    WriteBytes(Path, "a longer old content");
    struct stat Before {};
    ::stat(Path.c_str(), &Before);
    OverwriteFile(Path, "new");
    struct stat After {};
    ::stat(Path.c_str(), &After);
    EXPECT_EQ(ReadBytes(Path), "new");
    EXPECT_EQ(Before.st_ino, After.st_ino);
    ExpectFileError([&] { OverwriteFile(Dir / "missing.txt", "x"); }, Dir / "missing.txt",
                    "No such file");
    EXPECT_FALSE(FileExists(Dir / "missing.txt"));
}

}  // namespace
}  // namespace blinkcheck
