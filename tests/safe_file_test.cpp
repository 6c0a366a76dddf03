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
void ExpectFileError(const std::function<void()>& f, const std::string& path,
                     const std::string& reason)
{
    // A return without an exception counts as a failure here. An exception of another type is not
    // caught, so it leaves this function and ends the calling test.
    try {
        f();
        ADD_FAILURE() << "no FileError";
    } catch (const FileError& e) {
        const std::string what = e.what();
        // The error must name the path exactly as the caller passed it. In the tests below that
        // also holds for a path that is a symbolic link.
        EXPECT_EQ(e.Info().file, path);
        EXPECT_NE(what.find(reason), std::string::npos) << what;
    }
}

TEST(SafeFileTest, ReadsEveryByteUpToTheLimit)
{
    TempFolder dir;
    // The length is given because the bytes hold a NUL: without the 6, the string would stop after
    // "a". The rest checks that line ends and a byte that is not valid UTF-8 come back unchanged.
    const std::string bytes("a\0b\r\n\xFF", 6);
    WriteBytes(dir / "f", bytes);
    // The limit is inclusive: 6 bytes pass with a limit of 6, and an empty file passes with 0. The
    // next test has the other side, 11 bytes against 10.
    EXPECT_EQ(ReadFileBytes(dir / "f", 6), bytes);
    WriteBytes(dir / "empty", "");
    EXPECT_EQ(ReadFileBytes(dir / "empty", 0), "");
}

TEST(SafeFileTest, ReadErrorsNameTheFileAndTheReason)
{
    TempFolder dir;
    WriteBytes(dir / "eleven", "01234567890");
    // 3 MiB against a limit of 2 MiB, which the message must give in bytes: 2 * 1024 * 1024 =
    // 2097152.
    WriteBytes(dir / "big", std::string(3u * 1024u * 1024u, 'x'));
    ::mkdir((dir / "folder").c_str(), 0700);
    WriteBytes(dir / "secret", "x");
    ::chmod((dir / "secret").c_str(), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        std::size_t max;
        const char* reason;
        // Set where only the file's mode stands in the way, which proves nothing for a user whom
        // permission bits do not stop.
        bool needsPermissions;
    };
    const Case cases[] = {
        {"missing file", dir / "missing", 100, "No such file", false},
        {"a folder", dir / "folder", 100, "a folder", false},
        {"a named pipe without writer does not hang", dir / "pipe", 100, "a named pipe", false},
        {"a device", "/dev/zero", 100, "a character device", false},
        {"one byte over the limit", dir / "eleven", 10, "too large: limit 10", false},
        {"limit in whole MiB", dir / "big", 2u * 1024u * 1024u, "too large: limit 2097152", false},
        {"no read permission", dir / "secret", 100, "Permission denied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && PermissionsIgnored()) continue;  // root reads it anyway
        ExpectFileError([&] { ReadFileBytes(c.path, c.max); }, c.path, c.reason);
    }
}

// The user a test switches to where a case needs someone other than root.
constexpr uid_t kOtherUser = 65534;

// What a save did: nothing thrown, or the FileError's problem and errno.
struct Outcome {
    // The defaults describe a success, so an empty initializer means "saved". The problem and the
    // errno mean something only when this is false.
    bool saved = true;
    FileProblem problem = FileProblem::System;
    int errorNumber = 0;
    bool ran = true;  // false when the save could not run as the other user
};

// Only a FileError becomes an Outcome; anything else leaves the function and fails the test. Each
// error must also name the path as given and be of the file-write kind.
Outcome SaveHere(const std::string& path, const std::string& bytes)
{
    try {
        SaveFile(path, bytes);
        return {};
    } catch (const FileError& e) {
        EXPECT_EQ(e.Info().file, path);
        EXPECT_EQ(e.Info().kind, ErrorKind::FileWrite);
        return {false, e.Info().problem, e.Info().errorNumber, true};
    }
}

// Saves as OtherUser in a forked child when we are root; as ourselves otherwise.
Outcome SaveAsOtherUser(const std::string& path, const std::string& bytes)
{
    // The switch needs a child process because root that gives up its real, effective and saved
    // ids cannot take them back, and the cases that follow still need root.
    if (!PermissionsIgnored()) return SaveHere(path, bytes);
    int pipe[2];
    if (::pipe(pipe) != 0) return {false, FileProblem::System, errno, false};
    const pid_t child = ::fork();
    // The child makes no test expectations, since a failure recorded in its copy of the test state
    // would be lost when it exits. It sends back a plain Outcome instead, so the error's path and
    // kind are not checked this way.
    if (child == 0) {
        ::close(pipe[0]);
        // Sent back unchanged when one of the id switches fails, so ran stays false and the case
        // is skipped rather than failed.
        Outcome o{false, FileProblem::System, EPERM, false};
        // The order matters: groups first, then the group id, the user id last. Once the user id
        // is no longer root's, the process may not change its groups any more.
        if (::setgroups(0, nullptr) == 0 && ::setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0) {
            try {
                SaveFile(path, bytes);
                o = {};
            } catch (const FileError& e) {
                o = {false, e.Info().problem, e.Info().errorNumber, true};
            }
        }
        (void)!::write(pipe[1], &o, sizeof o);
        ::_exit(0);
    }
    ::close(pipe[1]);
    // This value stays if the child ends without writing: the read then meets the end of the pipe
    // and leaves it alone. That end comes only because the parent has closed its own write end
    // first.
    Outcome o{false, FileProblem::System, ECHILD, false};
    (void)!::read(pipe[0], &o, sizeof o);
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return o;
}

// Every entry below Folder, so a leftover temporary file shows up wherever it is.
std::set<std::string> AllNames(const std::string& folder)
{
    std::set<std::string> names;
    // Names are kept relative to the folder, such as "locked/a.txt", so they compare directly with
    // the lists in the tests. The iterator does not descend into symbolic links to folders.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        names.insert(e.path().lexically_relative(folder).string());
    return names;
}

// Describes the entry itself, so a link is reported as a link. The result of the call is ignored:
// for a missing path the struct stays zeroed, and a mode of 0 is neither a regular file nor a
// link.
struct stat LinkStat(const std::string& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// Follows links and describes what they lead to. A missing path or a dangling link gives the
// zeroed struct.
struct stat FileStat(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// Makes a listening socket's file at Path; false when the path is too long for one.
bool MakeSocket(const std::string& path)
{
    sockaddr_un addr{};
    // The comparison leaves room for the closing NUL that the copy below takes along. With Linux's
    // 108-byte field the longest path that fits has 107 characters.
    if (path.size() >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    // Closing the descriptor does not remove the file that bind made, so the socket stays in the
    // folder as a target for the save.
    if (fd >= 0) ::close(fd);
    return made;
}

// Each case builds its target in a folder of its own, records its state, saves, and compares. A
// refused save must leave everything as it was; a successful one must show the new text under
// every listed name and keep links, owner, mode and link count.
TEST(SafeFileTest, EachKindOfTargetIsSavedTheSafestWayItAllows)
{
    TempFolder dir;
    ::chmod(dir.Path().c_str(), 0755);  // the other user must reach the cases' folders
    // 255 bytes is the longest name that common Linux file systems take, so a temporary name made
    // by adding to the target's name would not fit.
    const std::string name255(255, 'n');
    struct Case {
        const char* name;
        // Makes the target in the case's folder F and returns the path to save to, or
        // "" when this machine cannot make it.
        std::function<std::string(const std::string& f)> make;
        // Paths relative to F. They are also added to the names expected after the save, so a file
        // that the save creates has to be listed here.
        std::vector<std::string> seen;  // names in F that must show the new text
        // Empty when the save must succeed. When it holds a problem, the save must fail with
        // exactly that one, and the method below is not looked at.
        std::optional<FileProblem> refused;
        SaveMethod method;
        bool asOtherUser;
    };
    const Case cases[] = {
        {"plain file",
         [](const std::string& f) {
             WriteBytes(f + "/a.txt", "old");
             return f + "/a.txt";
         },
         {"a.txt"},
         std::nullopt,
         SaveMethod::Replace,
         false},
        {"new file",
         [](const std::string& f) { return f + "/a.txt"; },
         {"a.txt"},
         std::nullopt,
         SaveMethod::Replace,
         false},
        {"relative link",
         [](const std::string& f) {
             ::mkdir((f + "/real").c_str(), 0755);
             WriteBytes(f + "/real/a.txt", "old");
             ::symlink("real/a.txt", (f + "/link").c_str());
             // The link's text is resolved from the folder that holds the link, not from the
             // working directory of the test.
             return f + "/link";
         },
         {"real/a.txt", "link"},
         std::nullopt,
         SaveMethod::Replace,
         false},
        {"absolute link to a link",
         [](const std::string& f) {
             WriteBytes(f + "/a.txt", "old");
             ::symlink("a.txt", (f + "/inner").c_str());
             ::symlink((f + "/inner").c_str(), (f + "/link").c_str());
             return f + "/link";
         },
         {"a.txt", "link"},
         std::nullopt,
         SaveMethod::Replace,
         false},
        {"dangling link creates the file it names",
         [](const std::string& f) {
             ::symlink("made.txt", (f + "/link").c_str());
             // made.txt does not exist before the save. It enters the expected names only through
             // the case's list, while the link itself has to stay a link.
             return f + "/link";
         },
         {"made.txt", "link"},
         std::nullopt,
         SaveMethod::Replace,
         false},
        {"file of another user, mode 666: owner kept",
         [](const std::string& f) {
             if (!PermissionsIgnored()) return std::string();
             WriteBytes(f + "/a.txt", "old");
             ::chmod((f + "/a.txt").c_str(), 0666);
             // Only a privileged process can give a file away, hence the check for root above. A
             // replacement would be a new file made by the saving user, so this case expects the
             // old one to be rewritten.
             if (::chown((f + "/a.txt").c_str(), kOtherUser, kOtherUser) != 0) return std::string();
             return f + "/a.txt";
         },
         {"a.txt"},
         std::nullopt,
         SaveMethod::InPlace,
         false},
        {"two hard links: both names see the new text",
         [](const std::string& f) {
             // The old text is longer so that a missing truncation would show: "new" written over
             // its first three bytes would read "new content, longer than the new".
             WriteBytes(f + "/a.txt", "old content, longer than the new");
             ::link((f + "/a.txt").c_str(), (f + "/b.txt").c_str());
             return f + "/a.txt";
         },
         {"a.txt", "b.txt"},
         std::nullopt,
         SaveMethod::InPlace,
         false},
        {"writable file in a read-only folder",
         [](const std::string& f) {
             ::mkdir((f + "/locked").c_str(), 0755);
             // Written while the folder is still writable. Once its mode is 0555, an ordinary user
             // can make no temporary file beside the target, though the file itself can still be
             // written.
             WriteBytes(f + "/locked/a.txt", "old");
             // As root, the folder and the file go to the other user, who does the save in this
             // case. That user then owns the file and is still held back by the folder's mode.
             if (PermissionsIgnored()) {
                 ::chown((f + "/locked").c_str(), kOtherUser, kOtherUser);
                 ::chown((f + "/locked/a.txt").c_str(), kOtherUser, kOtherUser);
             }
             ::chmod((f + "/locked").c_str(), 0555);
             return f + "/locked/a.txt";
         },
         {"locked/a.txt"},
         std::nullopt,
         SaveMethod::InPlace,
         true},
        {"255-byte name",
         [&](const std::string& f) {
             WriteBytes(f + "/" + name255, "old");
             return f + "/" + name255;
         },
         {name255},
         std::nullopt,
         SaveMethod::Replace,
         false},
        {"new file with a 255-byte name",
         [&](const std::string& f) { return f + "/" + name255; },
         {name255},
         std::nullopt,
         SaveMethod::Replace,
         false},
        {"new file in a shared folder, saved by another user",
         [](const std::string& f) {
             ::mkdir((f + "/shared").c_str(), 0777);
             ::chmod((f + "/shared").c_str(), 01777);
             // The mode given to mkdir is cut by the umask, so 0777 becomes 0755 under 022. The
             // chmod sets the full 01777: writable by everyone, with the sticky bit, as /tmp
             // usually is.
             return f + "/shared/chase.gif";
         },
         {"shared/chase.gif"},
         std::nullopt,
         SaveMethod::Replace,
         true},
        {"link in a shared folder of the folder's owner, to our file: followed",
         [](const std::string& f) {
             if (!PermissionsIgnored()) return std::string();
             WriteBytes(f + "/mine.txt", "old");
             ::mkdir((f + "/shared").c_str(), 0777);
             ::chmod((f + "/shared").c_str(), 01777);
             ::symlink((f + "/mine.txt").c_str(), (f + "/shared/chase.gif").c_str());
             // lchown changes the link itself, where chown would follow it and give away mine.txt.
             // Link and folder now have the same owner, which is what sets this case apart from
             // the refused link further down.
             if (::chown((f + "/shared").c_str(), kOtherUser, kOtherUser) != 0 ||
                 ::lchown((f + "/shared/chase.gif").c_str(), kOtherUser, kOtherUser) != 0)
                 return std::string();
             return f + "/shared/chase.gif";
         },
         {"mine.txt", "shared/chase.gif"},
         std::nullopt,
         SaveMethod::Replace,
         false},
        {"character device",
         [](const std::string& f) {
             // /dev/null's numbers, made in the test's own folder
             if (::mknod((f + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return std::string();
             return f + "/null";
         },
         {},
         FileProblem::CharDevice,
         SaveMethod::Replace,
         false},
        {"link to a character device",
         [](const std::string& f) {
             if (::mknod((f + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return std::string();
             ::symlink((f + "/null").c_str(), (f + "/blinkcheck.sys").c_str());
             return f + "/blinkcheck.sys";
         },
         {},
         FileProblem::CharDevice,
         SaveMethod::Replace,
         false},
        {"named pipe without a reader",
         [](const std::string& f) {
             ::mkfifo((f + "/pipe").c_str(), 0666);
             // Opening a pipe only for writing blocks until a reader comes, so the test gets past
             // this case only if the save finds out what the target is without such an open.
             return f + "/pipe";
         },
         {},
         FileProblem::NamedPipe,
         SaveMethod::Replace,
         false},
        {"socket",
         [](const std::string& f) { return MakeSocket(f + "/sock") ? f + "/sock" : ""; },
         {},
         FileProblem::Socket,
         SaveMethod::Replace,
         false},
        {"folder",
         [](const std::string& f) {
             ::mkdir((f + "/sub").c_str(), 0755);
             return f + "/sub";
         },
         {},
         FileProblem::Directory,
         SaveMethod::Replace,
         false},
        // planted by another user: following it would write our file where they chose
        {"another user's link in a shared folder, to our file",
         [](const std::string& f) {
             if (!PermissionsIgnored()) return std::string();
             WriteBytes(f + "/mine.txt", "old");
             ::mkdir((f + "/shared").c_str(), 0777);
             ::chmod((f + "/shared").c_str(), 01777);
             ::symlink((f + "/mine.txt").c_str(), (f + "/shared/chase.gif").c_str());
             // Only the link changes hands, the folder stays ours. The link's owner is then
             // neither the saving user nor the folder's owner, and that makes it foreign.
             if (::lchown((f + "/shared/chase.gif").c_str(), kOtherUser, kOtherUser) != 0)
                 return std::string();
             return f + "/shared/chase.gif";
         },
         {},
         FileProblem::ForeignLink,
         SaveMethod::Replace,
         false},
        {"another user's file in a shared folder, even writable",
         [](const std::string& f) {
             if (!PermissionsIgnored()) return std::string();
             ::mkdir((f + "/shared").c_str(), 0777);
             ::chmod((f + "/shared").c_str(), 01777);
             WriteBytes(f + "/shared/chase.gif", "old");
             ::chmod((f + "/shared/chase.gif").c_str(), 0666);
             // Mode 0666 lets anyone write the file, so the refusal has to come from who owns it
             // in a shared folder and not from a permission check.
             if (::chown((f + "/shared/chase.gif").c_str(), kOtherUser, kOtherUser) != 0)
                 return std::string();
             return f + "/shared/chase.gif";
         },
         {},
         FileProblem::ForeignFile,
         SaveMethod::Replace,
         false},
    };
    const std::string newText = "new";
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folders are named "0", "1" and so on, so cases can use the same file names, and the
        // listings before and after hold one case's files only.
        const std::string f = dir / std::to_string(index++);
        ::mkdir(f.c_str(), 0755);
        const std::string path = c.make(f);
        if (path.empty()) {
            std::cout << "[  SKIPPED ] " << c.name << ": needs root" << std::endl;
            continue;
        }
        const bool existed = FileExists(path);
        // Both views are recorded before the save: the entry itself, to see whether a link
        // survives, and the file behind it, for owner, mode and link count.
        const struct stat linkBefore = LinkStat(path);
        const struct stat before = FileStat(path);
        const std::set<std::string> namesBefore = AllNames(f);
        // Only a regular file is read. Reading the named pipe would wait for a writer, and a
        // missing target has mode 0 and gives the empty string.
        const std::string oldContent = S_ISREG(before.st_mode) ? ReadBytes(path) : "";
        if (!c.refused) {
            // Asked before the save, while the target is still in its first state, and by the
            // test's own user even where another user does the save.
            EXPECT_EQ(ChooseSaveMethod(path), c.method);
        }

        const Outcome o = c.asOtherUser ? SaveAsOtherUser(path, newText) : SaveHere(path, newText);
        // Not having run is kept apart from having failed: here nothing was saved, so there is
        // nothing to compare.
        if (!o.ran) {
            std::cout << "[  SKIPPED ] " << c.name << ": cannot switch to user " << kOtherUser
                      << std::endl;
            continue;
        }

        const struct stat linkAfter = LinkStat(path);
        const struct stat after = FileStat(path);
        if (c.refused) {
            EXPECT_FALSE(o.saved);
            EXPECT_EQ(o.problem, *c.refused);
            // The same inode number means that no other file was renamed over the entry. For a
            // link this is the link's own inode, not its target's.
            EXPECT_EQ(linkAfter.st_ino, linkBefore.st_ino) << "never replaced";
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_rdev, before.st_rdev);
            if (S_ISREG(before.st_mode)) {
                EXPECT_EQ(ReadBytes(path), oldContent);
            }
            EXPECT_EQ(AllNames(f), namesBefore);
            continue;
        }
        ASSERT_TRUE(o.saved) << std::strerror(o.errorNumber);
        // Reading through each name checks links and second hard links too: a name that still led
        // to an old copy would show the old text.
        for (const std::string& name : c.seen) EXPECT_EQ(ReadBytes(f + "/" + name), newText) << name;
        if (S_ISLNK(linkBefore.st_mode)) {
            EXPECT_TRUE(S_ISLNK(linkAfter.st_mode)) << "a link stays a link";
        }
        if (existed) {
            EXPECT_EQ(after.st_uid, before.st_uid) << "owner kept";
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(after.st_mode, before.st_mode);
            // With two hard links the count must stay 2. Replacing one name would leave two
            // separate files with one link each.
            EXPECT_EQ(after.st_nlink, before.st_nlink);
            // The inode is compared only for a rewrite in place. A replacement puts a new file
            // under the name, so its number may change.
            if (c.method == SaveMethod::InPlace) {
                EXPECT_EQ(after.st_ino, before.st_ino);
            }
        } else {
            EXPECT_EQ(after.st_uid,
                      c.asOtherUser && PermissionsIgnored() ? kOtherUser : ::geteuid());
            EXPECT_EQ(after.st_nlink, 1u);
        }
        // Names that were there already are inserted without effect, so for an existing target the
        // listing must not change at all. A temporary file would be an extra name.
        std::set<std::string> expected = namesBefore;
        for (const std::string& name : c.seen) expected.insert(name);
        EXPECT_EQ(AllNames(f), expected) << "no temporary file left";
    }
}

TEST(SafeFileTest, SaveKeepsThePermissionBitsOrTakesTheUmasksForANewFile)
{
    TempFolder dir;
    const std::string path = dir / "a.txt";
    SaveFile(path, "first");
    EXPECT_EQ(ReadBytes(path), "first");
    // The umask can be read only by setting it, so it is set to 0 and put back at once. With 022 a
    // new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(FileMode(path), 0666u & ~mask);

    ::chmod(path.c_str(), 0640);
    // Seven bytes, the last one a NUL, to see that the content is written by its length and not up
    // to a terminator.
    SaveFile(path, std::string("second\0", 7));
    EXPECT_EQ(ReadBytes(path), std::string("second\0", 7));
    EXPECT_EQ(FileMode(path), 0640u) << "the replaced file keeps its permission bits";
    EXPECT_EQ(dir.Names(), std::set<std::string>{"a.txt"});
}

TEST(SafeFileTest, FailedSaveLeavesTheOldFileWhole)
{
    TempFolder dir;
    WriteBytes(dir / "plain", "x");
    ::mkdir((dir / "folder").c_str(), 0700);
    ::mkdir((dir / "locked").c_str(), 0700);
    WriteBytes(dir / "locked/a.txt", "old");
    ::chmod((dir / "locked").c_str(), 0500);
    WriteBytes(dir / "readonly.txt", "old");
    ::chmod((dir / "readonly.txt").c_str(), 0444);
    ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
    // another program's lock on a file rewritten in place (it has two links)
    WriteBytes(dir / "held.txt", "old");
    ::link((dir / "held.txt").c_str(), (dir / "held2.txt").c_str());
    // A flock lock belongs to the open file and not to the process, so it stands in the way of a
    // save in this same process that opens the file again. It has to stay held until the loop is
    // done.
    const int held = ::open((dir / "held.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
        bool needsPermissions;
    };
    const Case cases[] = {
        {"folder is a regular file", dir / "plain/a.txt", "Not a directory", false},
        {"folder does not exist", dir / "missing/a.txt", "No such file", false},
        {"target is a folder", dir / "folder", "a folder", false},
        {"new file in a folder that cannot be written", dir / "locked/b.txt", "Permission denied",
         true},
        {"file without write bits, even for root", dir / "readonly.txt", "marked read-only", false},
        {"link to itself", dir / "loop", "Too many levels of symbolic links", false},
        {"a lock held for longer than a save waits", dir / "held.txt", "locked by another program",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && PermissionsIgnored()) continue;  // root writes anyway
        const bool existed = FileExists(c.path);
        const bool isFile = existed && !std::filesystem::is_directory(c.path);
        // Content is compared only for files that exist. For the rest, the check is that the save
        // neither creates nor removes the path.
        const std::string old = isFile ? ReadBytes(c.path) : std::string();
        ExpectFileError([&] { SaveFile(c.path, "new"); }, c.path, c.reason);
        EXPECT_EQ(FileExists(c.path), existed);
        if (isFile) {
            EXPECT_EQ(ReadBytes(c.path), old);
        }
    }
    ::close(held);
    ::chmod((dir / "locked").c_str(), 0700);
    // The full listing also covers what the cases do not name: no locked/b.txt, no missing folder,
    // and no temporary file anywhere below.
    EXPECT_EQ(AllNames(dir.Path()),
              (std::set<std::string>{"plain", "folder", "locked", "locked/a.txt", "readonly.txt",
                                     "loop", "held.txt", "held2.txt"}));
}

// A missing write bit counts for root too. Mode 0466 has write bits for group and others, so root
// is not held back, but the owner is judged by the owner's bits alone, which allow only reading.
TEST(SafeFileTest, FileWithoutWriteBitsIsReadOnlyForEveryone)
{
    TempFolder dir;
    const struct {
        const char* name;
        mode_t mode;
        bool readOnly;
    } cases[] = {
        {"writable by its owner", 0644, false},
        {"write-only", 0200, false},
        {"no write bit", 0444, true},
        {"owner may only read", 0400, true},
        {"no bits at all", 0, true},
        // root passes the access check; anyone else is held to the owner's bits
        {"writable by others but not its owner", 0466, !PermissionsIgnored()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        // The content goes in before the mode is set, since several of these modes would keep an
        // ordinary user from writing it.
        WriteBytes(path, "x");
        ::chmod(path.c_str(), c.mode);
        EXPECT_EQ(IsMarkedReadOnly(path), c.readOnly);
    }
    EXPECT_FALSE(IsMarkedReadOnly(dir / "missing"));
}

// A file of one link is replaced, one of two is rewritten in place: a failure on
// either path leaves the old content whole and no other file behind.
struct DiskCase {
    const char* name;
    // A second link is what selects the rewrite in place; with a single link the file is replaced.
    bool hardLinked;
};
constexpr DiskCase kDiskCases[] = {{"replaced", false}, {"rewritten in place", true}};

TEST(SafeFileTest, FileSizeLimitMidwayLeavesTheOldFileWholeAndNoTemporaryFile)
{
    // A file size limit makes the write fail partway, as a full disk would, even for root.
    for (const auto& c : kDiskCases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "a.txt";
        WriteBytes(path, "old content");
        if (c.hardLinked) ::link(path.c_str(), (dir / "b.txt").c_str());
        const std::set<std::string> names = dir.Names();
        {
            // The limit lies between the 11 bytes of old content and the 10,000 of the new, so the
            // write gets partway before it fails. The inner block ends the limit before the
            // results are read.
            const FileSizeLimit limit(4096);
            // Without a working limit the saves would succeed, and the failures below would point
            // at the wrong cause.
            ASSERT_TRUE(limit.Active());
            ExpectFileError([&] { SaveFile(path, std::string(10000, 'n')); }, path,
                            "File too large");
            ExpectFileError(
                [&] {
                    SaveFileStreamed(path, [](ByteSink& sink) {
                        // The same 10,000 bytes in small pieces. The 41st passes the limit, as
                        // 4,000 + 100 = 4,100 is more than 4,096.
                        for (int i = 0; i < 100; ++i) sink.Write(std::string(100, 'n').data(), 100);
                    });
                },
                path, "File too large");
        }
        EXPECT_EQ(ReadBytes(path), "old content");
        EXPECT_EQ(dir.Names(), names);
    }
}

TEST(SafeFileTest, StreamedSaveWritesEveryPieceOrNothingWhenItsProducerThrows)
{
    // pieces of every size around the sink's buffer, so both of its paths are taken
    std::string whole;
    // The letter follows from the length so far, so neighbouring pieces differ: lengths 0, 1 and
    // 70,001 give "a", "b" and "j". A piece lost, doubled or out of place therefore changes the
    // content.
    for (std::size_t size : {1u, 70000u, 3u, 65536u, 65535u, 200000u})
        whole += std::string(size, static_cast<char>('a' + whole.size() % 26));
    const auto produce = [&](bool cancel) {
        // The flag is captured by value because it is a parameter of the outer function, which has
        // returned by the time the save calls this one.
        return [&whole, cancel](ByteSink& sink) {
            std::size_t at = 0;
            for (std::size_t size : {1u, 70000u, 3u, 65536u, 65535u, 200000u}) {
                sink.Write(whole.data() + at, size);
                at += size;
                // The running total is 1, 70,001, 70,004 and then 135,540, so the throw comes
                // after the fourth of six pieces, with much of the content already handed over.
                if (cancel && at > 100000) throw std::runtime_error("cancelled");
            }
        };
    };
    for (const auto& c : kDiskCases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "a.txt";
        WriteBytes(path, "old content");
        if (c.hardLinked) ::link(path.c_str(), (dir / "b.txt").c_str());
        const std::set<std::string> names = dir.Names();

        // The producer's own exception has to come out of the save as it is, after the target has
        // been left as it was.
        EXPECT_THROW(SaveFileStreamed(path, produce(true)), std::runtime_error);
        EXPECT_EQ(ReadBytes(path), "old content");
        EXPECT_EQ(dir.Names(), names);

        SaveFileStreamed(path, produce(false));
        // Compared as a plain condition, so that a failure prints this short text and not two
        // strings of 401,075 bytes.
        EXPECT_TRUE(ReadBytes(path) == whole) << "the streamed content, whole";
        if (c.hardLinked) {
            EXPECT_TRUE(ReadBytes(dir / "b.txt") == whole) << "rewritten in place";
        }
        EXPECT_EQ(dir.Names(), names);
    }
    TempFolder dir;
    EXPECT_THROW(SaveFileStreamed(dir / "new.txt", produce(true)), std::runtime_error);
    EXPECT_TRUE(dir.Names().empty()) << "a new file that was cancelled does not appear";
}

// A small tmpfs mounted in a temporary folder, unmounted on the way out.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::string& where) : where_(where)
    {
        ::mkdir(where.c_str(), 0700);
        // The small size lets a test fill the disk quickly. Mounting needs privileges, so a
        // failure is only remembered and the test asks for it.
        mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
    }
    ~SmallTmpfs()
    {
        // A lazy unmount works even while something on the disk is still open, where a plain one
        // would fail as busy.
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time, so there is none.
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string where_;
    bool mounted_ = false;
};

TEST(SafeFileTest, BindMountedFileThatCannotBeRenamedOverIsRewrittenInPlace)
{
    TempFolder dir;
    const std::string path = dir / "a.txt";
    WriteBytes(path, "old");
    WriteBytes(dir / "mounted", "old");
    // The bind makes a.txt a mount point showing the file "mounted". Linux refuses to rename
    // another file over a mount point, so a replacement cannot work here.
    if (::mount((dir / "mounted").c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "bind mounts are not allowed here";
    struct Unmount {
        std::string where;
        // Declared after the folder and so destroyed before it: the mount is gone by the time the
        // folder's own destructor runs.
        ~Unmount() { ::umount2(where.c_str(), MNT_DETACH); }
    } unmounted{path};
    SaveFile(path, "new");
    // Read through the other name, which shows the new text only if the bytes went into the
    // mounted file itself.
    EXPECT_EQ(ReadBytes(dir / "mounted"), "new");
    SaveFileStreamed(path, [](ByteSink& sink) { sink.Write("streamed", 8); });
    EXPECT_EQ(ReadBytes(dir / "mounted"), "streamed");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"a.txt", "mounted"})) << "no temporary file";
}

TEST(SafeFileTest, FullDiskLeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempFolder dir;
    SmallTmpfs disk(dir / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
    const std::string old = "old content";
    int index = 0;
    for (const auto& c : kDiskCases) {
        SCOPED_TRACE(c.name);
        // Both cases are set up while there is still room; once the filler has run, even their
        // small files might not fit.
        const std::string f = dir / ("disk/" + std::to_string(index++));
        ::mkdir(f.c_str(), 0700);
        WriteBytes(f + "/a.txt", old);
        if (c.hardLinked) ::link((f + "/a.txt").c_str(), (f + "/b.txt").c_str());
    }
    {
        // fill what is left
        std::ofstream filler(dir / "disk/filler", std::ios::binary);
        const std::string chunk(4096, 'f');
        // The flush sends each chunk to the disk at once, so the loop sees the write that fails.
        // Otherwise the error could stay hidden in the stream's buffer.
        while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) &&
               filler.flush()) {
        }
    }
    const std::set<std::string> names = AllNames(dir / "disk");
    index = 0;
    for (const auto& c : kDiskCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / ("disk/" + std::to_string(index++) + "/a.txt");
        // The method follows from the number of links, even when the disk has no room left for the
        // new content.
        EXPECT_EQ(ChooseSaveMethod(path), c.hardLinked ? SaveMethod::InPlace : SaveMethod::Replace);
        ExpectFileError([&] { SaveFile(path, std::string(64 * 1024, 'n')); }, path,
                        "No space left on device");
        // This matters most for the rewrite in place, where old and new content share one file:
        // running out of space must not cost any of the old bytes.
        EXPECT_EQ(ReadBytes(path), old);
    }
    EXPECT_EQ(AllNames(dir / "disk"), names);
}

}  // namespace
}  // namespace blinkcheck
