// Whole-file reads with a size limit, and saves that never leave a target worse off
// than a plain write: never a half-written file, never a device or pipe replaced.

#include <grp.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Errors.h"
#include "SafeFile.h"
#include "temp_folder.h"

namespace blinkcheck {
namespace {

using testing::FileExists;
using testing::FileMode;
using testing::FileSizeLimit;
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

// The user a test switches to where a case needs someone other than root.
constexpr uid_t OtherUser = 65534;

// What a save did: nothing thrown, or the FileError's problem and errno.
struct Outcome {
    bool Saved = true;
    FileProblem Problem = FileProblem::System;
    int Errno = 0;
    bool Ran = true;  // false when the save could not run as the other user
};

Outcome SaveHere(const std::string& Path, const std::string& Bytes)
{
    try {
        SaveFile(Path, Bytes);
        return {};
    } catch (const FileError& E) {
        EXPECT_EQ(E.Info().File, Path);
        EXPECT_EQ(E.Info().Kind, ErrorKind::FileWrite);
        return {false, E.Info().Problem, E.Info().Errno, true};
    }
}

// Saves as OtherUser in a forked child when we are root; as ourselves otherwise.
Outcome SaveAsOtherUser(const std::string& Path, const std::string& Bytes)
{
    if (!PermissionsIgnored()) return SaveHere(Path, Bytes);
    int Pipe[2];
    if (::pipe(Pipe) != 0) return {false, FileProblem::System, errno, false};
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::close(Pipe[0]);
        Outcome O{false, FileProblem::System, EPERM, false};
        if (::setgroups(0, nullptr) == 0 && ::setresgid(OtherUser, OtherUser, OtherUser) == 0 &&
            ::setresuid(OtherUser, OtherUser, OtherUser) == 0) {
            try {
                SaveFile(Path, Bytes);
                O = {};
            } catch (const FileError& E) {
                O = {false, E.Info().Problem, E.Info().Errno, true};
            }
        }
        (void)!::write(Pipe[1], &O, sizeof O);
        ::_exit(0);
    }
    ::close(Pipe[1]);
    Outcome O{false, FileProblem::System, ECHILD, false};
    (void)!::read(Pipe[0], &O, sizeof O);
    ::close(Pipe[0]);
    ::waitpid(Child, nullptr, 0);
    return O;
}

// Every entry below Folder, so a leftover temporary file shows up wherever it is.
std::set<std::string> AllNames(const std::string& Folder)
{
    std::set<std::string> Names;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Folder))
        Names.insert(E.path().lexically_relative(Folder).string());
    return Names;
}

struct stat LinkStat(const std::string& Path)
{
    struct stat St {};
    ::lstat(Path.c_str(), &St);
    return St;
}

struct stat FileStat(const std::string& Path)
{
    struct stat St {};
    ::stat(Path.c_str(), &St);
    return St;
}

// Makes a listening socket's file at Path; false when the path is too long for one.
bool MakeSocket(const std::string& Path)
{
    sockaddr_un Addr{};
    if (Path.size() >= sizeof Addr.sun_path) return false;
    Addr.sun_family = AF_UNIX;
    std::memcpy(Addr.sun_path, Path.c_str(), Path.size() + 1);
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool Made = Fd >= 0 && ::bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr) == 0;
    if (Fd >= 0) ::close(Fd);
    return Made;
}

TEST(SafeFileTest, EachKindOfTargetIsSavedTheSafestWayItAllows)
{
    TempFolder Dir;
    ::chmod(Dir.path().c_str(), 0755);  // the other user must reach the cases' folders
    const std::string Name255(255, 'n');
    struct Case {
        const char* Name;
        // Makes the target in the case's folder F and returns the path to save to, or
        // "" when this machine cannot make it.
        std::function<std::string(const std::string& F)> Make;
        std::vector<std::string> Seen;  // names in F that must show the new text
        std::optional<FileProblem> Refused;
        SaveMethod Method;
        bool AsOtherUser;
    };
    const Case Cases[] = {
        {"plain file",
         [](const std::string& F) {
             WriteBytes(F + "/a.txt", "old");
             return F + "/a.txt";
         },
         {"a.txt"}, std::nullopt, SaveMethod::Replace, false},
        {"new file",
         [](const std::string& F) { return F + "/a.txt"; },
         {"a.txt"}, std::nullopt, SaveMethod::Replace, false},
        {"relative link",
         [](const std::string& F) {
             ::mkdir((F + "/real").c_str(), 0755);
             WriteBytes(F + "/real/a.txt", "old");
             ::symlink("real/a.txt", (F + "/link").c_str());
             return F + "/link";
         },
         {"real/a.txt", "link"}, std::nullopt, SaveMethod::Replace, false},
        {"absolute link to a link",
         [](const std::string& F) {
             WriteBytes(F + "/a.txt", "old");
             ::symlink("a.txt", (F + "/inner").c_str());
             ::symlink((F + "/inner").c_str(), (F + "/link").c_str());
             return F + "/link";
         },
         {"a.txt", "link"}, std::nullopt, SaveMethod::Replace, false},
        {"dangling link creates the file it names",
         [](const std::string& F) {
             ::symlink("made.txt", (F + "/link").c_str());
             return F + "/link";
         },
         {"made.txt", "link"}, std::nullopt, SaveMethod::Replace, false},
        {"file of another user, mode 666: owner kept",
         [](const std::string& F) {
             if (!PermissionsIgnored()) return std::string();
             WriteBytes(F + "/a.txt", "old");
             ::chmod((F + "/a.txt").c_str(), 0666);
             if (::chown((F + "/a.txt").c_str(), OtherUser, OtherUser) != 0) return std::string();
             return F + "/a.txt";
         },
         {"a.txt"},
         std::nullopt,
         SaveMethod::InPlace,
         false},
        {"two hard links: both names see the new text",
         [](const std::string& F) {
             WriteBytes(F + "/a.txt", "old content, longer than the new");
             ::link((F + "/a.txt").c_str(), (F + "/b.txt").c_str());
             return F + "/a.txt";
         },
         {"a.txt", "b.txt"},
         std::nullopt,
         SaveMethod::InPlace,
         false},
        {"writable file in a read-only folder",
         [](const std::string& F) {
             ::mkdir((F + "/locked").c_str(), 0755);
             WriteBytes(F + "/locked/a.txt", "old");
             if (PermissionsIgnored()) {
                 ::chown((F + "/locked").c_str(), OtherUser, OtherUser);
                 ::chown((F + "/locked/a.txt").c_str(), OtherUser, OtherUser);
             }
             ::chmod((F + "/locked").c_str(), 0555);
             return F + "/locked/a.txt";
         },
         {"locked/a.txt"},
         std::nullopt,
         SaveMethod::InPlace,
         true},
        {"255-byte name",
         [&](const std::string& F) {
             WriteBytes(F + "/" + Name255, "old");
             return F + "/" + Name255;
         },
         {Name255}, std::nullopt, SaveMethod::Replace, false},
        {"new file with a 255-byte name",
         [&](const std::string& F) { return F + "/" + Name255; },
         {Name255}, std::nullopt, SaveMethod::Replace, false},
        {"new file in a shared folder, saved by another user",
         [](const std::string& F) {
             ::mkdir((F + "/shared").c_str(), 0777);
             ::chmod((F + "/shared").c_str(), 01777);
             return F + "/shared/chase.gif";
         },
         {"shared/chase.gif"}, std::nullopt, SaveMethod::Replace, true},
        {"link in a shared folder of the folder's owner, to our file: followed",
         [](const std::string& F) {
             if (!PermissionsIgnored()) return std::string();
             WriteBytes(F + "/mine.txt", "old");
             ::mkdir((F + "/shared").c_str(), 0777);
             ::chmod((F + "/shared").c_str(), 01777);
             ::symlink((F + "/mine.txt").c_str(), (F + "/shared/chase.gif").c_str());
             if (::chown((F + "/shared").c_str(), OtherUser, OtherUser) != 0 ||
                 ::lchown((F + "/shared/chase.gif").c_str(), OtherUser, OtherUser) != 0)
                 return std::string();
             return F + "/shared/chase.gif";
         },
         {"mine.txt", "shared/chase.gif"}, std::nullopt, SaveMethod::Replace, false},
        {"character device",
         [](const std::string& F) {
             // /dev/null's numbers, made in the test's own folder
             if (::mknod((F + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return std::string();
             return F + "/null";
         },
         {},
         FileProblem::CharDevice, SaveMethod::Replace, false},
        {"link to a character device",
         [](const std::string& F) {
             if (::mknod((F + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return std::string();
             ::symlink((F + "/null").c_str(), (F + "/blinkcheck.sys").c_str());
             return F + "/blinkcheck.sys";
         },
         {},
         FileProblem::CharDevice, SaveMethod::Replace, false},
        {"named pipe without a reader",
         [](const std::string& F) {
             ::mkfifo((F + "/pipe").c_str(), 0666);
             return F + "/pipe";
         },
         {},
         FileProblem::NamedPipe, SaveMethod::Replace, false},
        {"socket",
         [](const std::string& F) { return MakeSocket(F + "/sock") ? F + "/sock" : ""; },
         {},
         FileProblem::Socket, SaveMethod::Replace, false},
        {"folder",
         [](const std::string& F) {
             ::mkdir((F + "/sub").c_str(), 0755);
             return F + "/sub";
         },
         {},
         FileProblem::Directory, SaveMethod::Replace, false},
        // planted by another user: following it would write our file where they chose
        {"another user's link in a shared folder, to our file",
         [](const std::string& F) {
             if (!PermissionsIgnored()) return std::string();
             WriteBytes(F + "/mine.txt", "old");
             ::mkdir((F + "/shared").c_str(), 0777);
             ::chmod((F + "/shared").c_str(), 01777);
             ::symlink((F + "/mine.txt").c_str(), (F + "/shared/chase.gif").c_str());
             if (::lchown((F + "/shared/chase.gif").c_str(), OtherUser, OtherUser) != 0)
                 return std::string();
             return F + "/shared/chase.gif";
         },
         {},
         FileProblem::ForeignLink, SaveMethod::Replace, false},
        {"another user's file in a shared folder, even writable",
         [](const std::string& F) {
             if (!PermissionsIgnored()) return std::string();
             ::mkdir((F + "/shared").c_str(), 0777);
             ::chmod((F + "/shared").c_str(), 01777);
             WriteBytes(F + "/shared/chase.gif", "old");
             ::chmod((F + "/shared/chase.gif").c_str(), 0666);
             if (::chown((F + "/shared/chase.gif").c_str(), OtherUser, OtherUser) != 0)
                 return std::string();
             return F + "/shared/chase.gif";
         },
         {},
         FileProblem::ForeignFile, SaveMethod::Replace, false},
    };
    const std::string New = "new";
    int Index = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string F = Dir / std::to_string(Index++);
        ::mkdir(F.c_str(), 0755);
        const std::string Path = C.Make(F);
        if (Path.empty()) {
            std::cout << "[  SKIPPED ] " << C.Name << ": needs root" << std::endl;
            continue;
        }
        const bool Existed = FileExists(Path);
        const struct stat LinkBefore = LinkStat(Path);
        const struct stat Before = FileStat(Path);
        const std::set<std::string> NamesBefore = AllNames(F);
        const std::string OldContent = S_ISREG(Before.st_mode) ? ReadBytes(Path) : "";
        if (!C.Refused) {
            EXPECT_EQ(ChooseSaveMethod(Path), C.Method);
        }

        const Outcome O = C.AsOtherUser ? SaveAsOtherUser(Path, New) : SaveHere(Path, New);
        if (!O.Ran) {
            std::cout << "[  SKIPPED ] " << C.Name << ": cannot switch to user " << OtherUser
                      << std::endl;
            continue;
        }

        const struct stat LinkAfter = LinkStat(Path);
        const struct stat After = FileStat(Path);
        if (C.Refused) {
            EXPECT_FALSE(O.Saved);
            EXPECT_EQ(O.Problem, *C.Refused);
            EXPECT_EQ(LinkAfter.st_ino, LinkBefore.st_ino) << "never replaced";
            EXPECT_EQ(After.st_mode, Before.st_mode);
            EXPECT_EQ(After.st_rdev, Before.st_rdev);
            if (S_ISREG(Before.st_mode)) {
                EXPECT_EQ(ReadBytes(Path), OldContent);
            }
            EXPECT_EQ(AllNames(F), NamesBefore);
            continue;
        }
        ASSERT_TRUE(O.Saved) << std::strerror(O.Errno);
        for (const std::string& Name : C.Seen) EXPECT_EQ(ReadBytes(F + "/" + Name), New) << Name;
        if (S_ISLNK(LinkBefore.st_mode)) {
            EXPECT_TRUE(S_ISLNK(LinkAfter.st_mode)) << "a link stays a link";
        }
        if (Existed) {
            EXPECT_EQ(After.st_uid, Before.st_uid) << "owner kept";
            EXPECT_EQ(After.st_gid, Before.st_gid);
            EXPECT_EQ(After.st_mode, Before.st_mode);
            EXPECT_EQ(After.st_nlink, Before.st_nlink);
            if (C.Method == SaveMethod::InPlace) {
                EXPECT_EQ(After.st_ino, Before.st_ino);
            }
        } else {
            EXPECT_EQ(After.st_uid,
                      C.AsOtherUser && PermissionsIgnored() ? OtherUser : ::geteuid());
            EXPECT_EQ(After.st_nlink, 1u);
        }
        std::set<std::string> Expected = NamesBefore;
        for (const std::string& Name : C.Seen) Expected.insert(Name);
        EXPECT_EQ(AllNames(F), Expected) << "no temporary file left";
    }
}

TEST(SafeFileTest, SaveKeepsThePermissionBitsOrTakesTheUmasksForANewFile)
{
    TempFolder Dir;
    const std::string Path = Dir / "a.txt";
    SaveFile(Path, "first");
    EXPECT_EQ(ReadBytes(Path), "first");
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    EXPECT_EQ(FileMode(Path), 0666u & ~Mask);

    ::chmod(Path.c_str(), 0640);
    SaveFile(Path, std::string("second\0", 7));
    EXPECT_EQ(ReadBytes(Path), std::string("second\0", 7));
    EXPECT_EQ(FileMode(Path), 0640u) << "the replaced file keeps its permission bits";
    EXPECT_EQ(Dir.names(), std::set<std::string>{"a.txt"});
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
    ASSERT_EQ(::symlink("loop", (Dir / "loop").c_str()), 0);
    // another program's lock on a file rewritten in place (it has two links)
    WriteBytes(Dir / "held.txt", "old");
    ::link((Dir / "held.txt").c_str(), (Dir / "held2.txt").c_str());
    const int Held = ::open((Dir / "held.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(Held, LOCK_EX), 0);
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
        {"new file in a folder that cannot be written", Dir / "locked/b.txt", "Permission denied",
         true},
        {"file without write bits, even for root", Dir / "readonly.txt", "marked read-only", false},
        {"link to itself", Dir / "loop", "Too many levels of symbolic links", false},
        {"a lock held for longer than a save waits", Dir / "held.txt", "locked by another program",
         false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.NeedsPermissions && PermissionsIgnored()) continue;  // root writes anyway
        const bool Existed = FileExists(C.Path);
        const bool IsFile = Existed && !std::filesystem::is_directory(C.Path);
        const std::string Old = IsFile ? ReadBytes(C.Path) : std::string();
        ExpectFileError([&] { SaveFile(C.Path, "new"); }, C.Path, C.Reason);
        EXPECT_EQ(FileExists(C.Path), Existed);
        if (IsFile) {
            EXPECT_EQ(ReadBytes(C.Path), Old);
        }
    }
    ::close(Held);
    ::chmod((Dir / "locked").c_str(), 0700);
    EXPECT_EQ(AllNames(Dir.path()),
              (std::set<std::string>{"plain", "folder", "locked", "locked/a.txt", "readonly.txt",
                                     "loop", "held.txt", "held2.txt"}));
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

// A file of one link is replaced, one of two is rewritten in place: a failure on
// either path leaves the old content whole and no other file behind.
struct DiskCase {
    const char* Name;
    bool HardLinked;
};
constexpr DiskCase DiskCases[] = {{"replaced", false}, {"rewritten in place", true}};

TEST(SafeFileTest, FileSizeLimitMidwayLeavesTheOldFileWholeAndNoTemporaryFile)
{
    // A file size limit makes the write fail partway, as a full disk would, even for root.
    for (const auto& C : DiskCases) {
        SCOPED_TRACE(C.Name);
        TempFolder Dir;
        const std::string Path = Dir / "a.txt";
        WriteBytes(Path, "old content");
        if (C.HardLinked) ::link(Path.c_str(), (Dir / "b.txt").c_str());
        const std::set<std::string> Names = Dir.names();
        {
            const FileSizeLimit Limit(4096);
            ASSERT_TRUE(Limit.active());
            ExpectFileError([&] { SaveFile(Path, std::string(10000, 'n')); }, Path,
                            "File too large");
            ExpectFileError(
                [&] {
                    SaveFileStreamed(Path, [](ByteSink& Sink) {
                        for (int I = 0; I < 100; ++I) Sink.Write(std::string(100, 'n').data(), 100);
                    });
                },
                Path, "File too large");
        }
        EXPECT_EQ(ReadBytes(Path), "old content");
        EXPECT_EQ(Dir.names(), Names);
    }
}

TEST(SafeFileTest, StreamedSaveWritesEveryPieceOrNothingWhenItsProducerThrows)
{
    // pieces of every size around the sink's buffer, so both of its paths are taken
    std::string Whole;
    for (std::size_t Size : {1u, 70000u, 3u, 65536u, 65535u, 200000u})
        Whole += std::string(Size, static_cast<char>('a' + Whole.size() % 26));
    const auto Produce = [&](bool Cancel) {
        return [&Whole, Cancel](ByteSink& Sink) {
            std::size_t At = 0;
            for (std::size_t Size : {1u, 70000u, 3u, 65536u, 65535u, 200000u}) {
                Sink.Write(Whole.data() + At, Size);
                At += Size;
                if (Cancel && At > 100000) throw std::runtime_error("cancelled");
            }
        };
    };
    for (const auto& C : DiskCases) {
        SCOPED_TRACE(C.Name);
        TempFolder Dir;
        const std::string Path = Dir / "a.txt";
        WriteBytes(Path, "old content");
        if (C.HardLinked) ::link(Path.c_str(), (Dir / "b.txt").c_str());
        const std::set<std::string> Names = Dir.names();

        EXPECT_THROW(SaveFileStreamed(Path, Produce(true)), std::runtime_error);
        EXPECT_EQ(ReadBytes(Path), "old content");
        EXPECT_EQ(Dir.names(), Names);

        SaveFileStreamed(Path, Produce(false));
        EXPECT_TRUE(ReadBytes(Path) == Whole) << "the streamed content, whole";
        if (C.HardLinked) {
            EXPECT_TRUE(ReadBytes(Dir / "b.txt") == Whole) << "rewritten in place";
        }
        EXPECT_EQ(Dir.names(), Names);
    }
    TempFolder Dir;
    EXPECT_THROW(SaveFileStreamed(Dir / "new.txt", Produce(true)), std::runtime_error);
    EXPECT_TRUE(Dir.names().empty()) << "a new file that was cancelled does not appear";
}

// A small tmpfs mounted in a temporary folder, unmounted on the way out.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::string& Where) : Where_(Where)
    {
        ::mkdir(Where.c_str(), 0700);
        Mounted_ = ::mount("tmpfs", Where.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
    }
    ~SmallTmpfs()
    {
        if (Mounted_) ::umount2(Where_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool mounted() const { return Mounted_; }

private:
    std::string Where_;
    bool Mounted_ = false;
};

TEST(SafeFileTest, BindMountedFileThatCannotBeRenamedOverIsRewrittenInPlace)
{
    TempFolder Dir;
    const std::string Path = Dir / "a.txt";
    WriteBytes(Path, "old");
    WriteBytes(Dir / "mounted", "old");
    if (::mount((Dir / "mounted").c_str(), Path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "bind mounts are not allowed here";
    struct Unmount {
        std::string Where;
        ~Unmount() { ::umount2(Where.c_str(), MNT_DETACH); }
    } Unmounted{Path};
    SaveFile(Path, "new");
    EXPECT_EQ(ReadBytes(Dir / "mounted"), "new");
    SaveFileStreamed(Path, [](ByteSink& Sink) { Sink.Write("streamed", 8); });
    EXPECT_EQ(ReadBytes(Dir / "mounted"), "streamed");
    EXPECT_EQ(Dir.names(), (std::set<std::string>{"a.txt", "mounted"})) << "no temporary file";
}

TEST(SafeFileTest, FullDiskLeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempFolder Dir;
    SmallTmpfs Disk(Dir / "disk");
    if (!Disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const std::string Old = "old content";
    int Index = 0;
    for (const auto& C : DiskCases) {
        SCOPED_TRACE(C.Name);
        const std::string F = Dir / ("disk/" + std::to_string(Index++));
        ::mkdir(F.c_str(), 0700);
        WriteBytes(F + "/a.txt", Old);
        if (C.HardLinked) ::link((F + "/a.txt").c_str(), (F + "/b.txt").c_str());
    }
    {
        // fill what is left
        std::ofstream Filler(Dir / "disk/filler", std::ios::binary);
        const std::string Chunk(4096, 'f');
        while (Filler.write(Chunk.data(), static_cast<std::streamsize>(Chunk.size())) &&
               Filler.flush()) {
        }
    }
    const std::set<std::string> Names = AllNames(Dir / "disk");
    Index = 0;
    for (const auto& C : DiskCases) {
        SCOPED_TRACE(C.Name);
        const std::string Path = Dir / ("disk/" + std::to_string(Index++) + "/a.txt");
        EXPECT_EQ(ChooseSaveMethod(Path), C.HardLinked ? SaveMethod::InPlace : SaveMethod::Replace);
        ExpectFileError([&] { SaveFile(Path, std::string(64 * 1024, 'n')); }, Path,
                        "No space left on device");
        EXPECT_EQ(ReadBytes(Path), Old);
    }
    EXPECT_EQ(AllNames(Dir / "disk"), Names);
}

}  // namespace
}  // namespace blinkcheck
