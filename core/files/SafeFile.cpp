#include "SafeFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <random>

#include "Errors.h"
#include "PathNames.h"

namespace blinkcheck {

namespace {

// Links followed before a chain counts as a loop, as the kernel does.
constexpr int MaxLinkHops = 40;

[[noreturn]] void Fail(ErrorKind Kind, const std::string& Path, int Err)
{
    throw FileError(FileErrorInfo(Kind, Path, FileProblem::System, Err));
}

[[noreturn]] void FailFor(ErrorKind Kind, const std::string& Path, FileProblem Problem)
{
    throw FileError(FileErrorInfo(Kind, Path, Problem));
}

// The kind of a file that is not a regular one.
FileProblem ProblemOfType(mode_t Mode)
{
    if (S_ISDIR(Mode)) return FileProblem::Directory;
    if (S_ISCHR(Mode)) return FileProblem::CharDevice;
    if (S_ISBLK(Mode)) return FileProblem::BlockDevice;
    if (S_ISFIFO(Mode)) return FileProblem::NamedPipe;
    if (S_ISSOCK(Mode)) return FileProblem::Socket;
    return FileProblem::NotRegular;
}

// Closes a descriptor on every path out of a scope.
class FdGuard {
public:
    explicit FdGuard(int Fd) : Fd_(Fd) {}
    ~FdGuard()
    {
        if (Fd_ >= 0) ::close(Fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return Fd_; }
    // Closes now and reports close's own error (delayed write errors show up here).
    int close()
    {
        const int Rc = ::close(Fd_);
        Fd_ = -1;
        return Rc;
    }

private:
    int Fd_;
};

int OpenRetrying(const char* Path, int Flags, mode_t Mode = 0)
{
    int Fd;
    do {
        Fd = ::open(Path, Flags, Mode);
    } while (Fd < 0 && errno == EINTR);
    return Fd;
}

// Writes all of Bytes from Offset on, retrying short writes and interruptions; 0 or an errno.
int WriteAllAt(int Fd, std::string_view Bytes, off_t Offset)
{
    const char* P = Bytes.data();
    std::size_t Left = Bytes.size();
    while (Left > 0) {
        const ssize_t N = ::pwrite(Fd, P, Left, Offset);
        if (N < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        P += N;
        Offset += N;
        Left -= static_cast<std::size_t>(N);
    }
    return 0;
}

// Why the existing file St (at Path) is marked read-only, as an errno; 0 when it is not.
int ReadOnlyReason(const std::string& Path, const struct stat& St)
{
    if ((St.st_mode & 0222) == 0) return EACCES;
    return ::access(Path.c_str(), W_OK) == 0 ? 0 : errno;
}

// The file a save writes, with symbolic links followed to their end.
struct SaveTarget {
    std::string File;  // Path, or the file its chain of links names
    bool Exists = false;
    struct stat St {};
    SaveMethod Method = SaveMethod::Replace;
};

// Follows Path's links to the file they name; a dangling link names a file to create.
SaveTarget ResolveLinks(const std::string& Path)
{
    SaveTarget T;
    T.File = Path;
    for (int Hop = 0;; ++Hop) {
        if (::lstat(T.File.c_str(), &T.St) != 0) {
            if (errno != ENOENT) Fail(ErrorKind::FileWrite, Path, errno);
            return T;
        }
        if (!S_ISLNK(T.St.st_mode)) {
            T.Exists = true;
            return T;
        }
        if (Hop == MaxLinkHops) Fail(ErrorKind::FileWrite, Path, ELOOP);
        // some links (in /proc) report size 0
        std::string Link(std::max<std::size_t>(static_cast<std::size_t>(T.St.st_size), 4096) + 1,
                         '\0');
        const ssize_t N = ::readlink(T.File.c_str(), Link.data(), Link.size());
        if (N < 0) Fail(ErrorKind::FileWrite, Path, errno);
        if (static_cast<std::size_t>(N) >= Link.size()) continue;  // changed meanwhile: again
        Link.resize(static_cast<std::size_t>(N));
        T.File = Link.front() == '/' ? Link : FolderOf(T.File) + "/" + Link;
    }
}

SaveTarget PlanSave(const std::string& Path)
{
    SaveTarget T = ResolveLinks(Path);
    if (!T.Exists) return T;
    // Writing a device, a pipe or a socket could block or do anything; replacing one
    // with a file breaks what relies on it. Neither is a save.
    if (!S_ISREG(T.St.st_mode)) FailFor(ErrorKind::FileWrite, Path, ProblemOfType(T.St.st_mode));
    // Root would pass any access check, so a file without write bits is refused by its bits.
    if ((T.St.st_mode & 0222) == 0) FailFor(ErrorKind::FileWrite, Path, FileProblem::ReadOnly);
    if (::access(T.File.c_str(), W_OK) != 0) Fail(ErrorKind::FileWrite, Path, errno);
    // A replacement is a new file: it would belong to us, stand alone, and need the folder.
    const bool Replaceable = T.St.st_nlink == 1 && T.St.st_uid == ::geteuid() &&
                             ::access(FolderOf(T.File).c_str(), W_OK) == 0;
    T.Method = Replaceable ? SaveMethod::Replace : SaveMethod::InPlace;
    return T;
}

// A short hidden name beside File, so that any name the folder takes leaves room for it.
std::string TemporaryName(const std::string& File, std::mt19937& Rng)
{
    static constexpr char Chars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string Name = ".bc";
    for (int I = 0; I < 6; ++I) Name += Chars[Rng() % (sizeof Chars - 1)];
    const auto Slash = File.rfind('/');
    return Slash == std::string::npos ? Name : File.substr(0, Slash + 1) + Name;
}

// Replaces T.File with a synced new file. False, with nothing changed, when the
// replacement cannot keep the old file's folder entry or group; the caller then
// rewrites in place.
bool Replace(const std::string& Path, const SaveTarget& T, std::string_view Bytes)
{
    std::random_device Seed;
    std::mt19937 Rng(Seed());
    std::string Temp;
    int Fd = -1;
    for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt) {
        Temp = TemporaryName(T.File, Rng);
        Fd = OpenRetrying(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          T.Exists ? 0600 : 0666);
        if (Fd < 0 && errno != EEXIST) break;
    }
    if (Fd < 0) {
        const int Err = errno;
        if (T.Exists && (Err == EACCES || Err == EPERM || Err == EROFS)) return false;
        Fail(ErrorKind::FileWrite, Path, Err);
    }
    FdGuard Guard(Fd);

    const auto Abandon = [&](int Err) {
        if (Guard.get() >= 0) Guard.close();
        ::unlink(Temp.c_str());
        Fail(ErrorKind::FileWrite, Path, Err);
    };
    if (T.Exists) {
        struct stat Now {};
        if (::fstat(Fd, &Now) != 0) Abandon(errno);
        if (Now.st_gid != T.St.st_gid && ::fchown(Fd, static_cast<uid_t>(-1), T.St.st_gid) != 0) {
            Guard.close();
            ::unlink(Temp.c_str());
            return false;
        }
        if (::fchmod(Fd, T.St.st_mode & 07777) != 0) Abandon(errno);
    }
    if (const int Err = WriteAllAt(Fd, Bytes, 0)) Abandon(Err);
    if (::fsync(Fd) != 0) Abandon(errno);
    if (Guard.close() != 0) Abandon(errno);
    if (::rename(Temp.c_str(), T.File.c_str()) != 0) Abandon(errno);

    // Make the rename itself durable; the new content is complete either way.
    const int Dir = OpenRetrying(FolderOf(T.File).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir >= 0) {
        ::fsync(Dir);
        ::close(Dir);
    }
    return true;
}

int LockRetrying(int Fd, int Operation)
{
    while (::flock(Fd, Operation) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Reserves the first Size bytes of Fd's blocks without changing its length or
// content; 0 or an errno. A file system that cannot reserve counts as done.
int Reserve(int Fd, off_t OldSize, off_t Size)
{
    if (Size == 0) return 0;
    int Err = 0;
    do {
        Err = ::fallocate(Fd, FALLOC_FL_KEEP_SIZE, 0, Size) == 0 ? 0 : errno;
    } while (Err == EINTR);
    if (Err != EOPNOTSUPP && Err != ENOSYS) return Err;
    // Without that mode only the growth can be reserved, and reserving it grows the
    // file (the C library may write zeros there); a failure shrinks it back.
    if (Size <= OldSize) return 0;
    Err = ::posix_fallocate(Fd, OldSize, Size - OldSize);
    if (Err == 0) return 0;
    if (::ftruncate(Fd, OldSize) != 0) return errno;
    return Err == EOPNOTSUPP || Err == EINVAL ? 0 : Err;
}

// Rewrites the existing regular file T.File with Bytes, under an exclusive lock.
void RewriteInPlace(const std::string& Path, const SaveTarget& T, std::string_view Bytes)
{
    // Non-blocking, so that a pipe put there since the check is refused, not waited on.
    const int Fd =
        OpenRetrying(T.File.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (Fd < 0) Fail(ErrorKind::FileWrite, Path, errno);
    FdGuard Guard(Fd);
    struct stat St {};
    if (::fstat(Fd, &St) != 0) Fail(ErrorKind::FileWrite, Path, errno);
    if (!S_ISREG(St.st_mode)) FailFor(ErrorKind::FileWrite, Path, ProblemOfType(St.st_mode));
    if (const int Err = LockRetrying(Fd, LOCK_EX)) Fail(ErrorKind::FileWrite, Path, Err);
    if (::fstat(Fd, &St) != 0) Fail(ErrorKind::FileWrite, Path, errno);

    const auto NewSize = static_cast<off_t>(Bytes.size());
    // A size limit would stop the write partway, past the point of no return.
    struct rlimit Limit {};
    if (::getrlimit(RLIMIT_FSIZE, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(NewSize) > Limit.rlim_cur)
        Fail(ErrorKind::FileWrite, Path, EFBIG);
    if (const int Err = Reserve(Fd, St.st_size, NewSize)) Fail(ErrorKind::FileWrite, Path, Err);
    if (const int Err = WriteAllAt(Fd, Bytes, 0)) Fail(ErrorKind::FileWrite, Path, Err);
    if (::ftruncate(Fd, NewSize) != 0) Fail(ErrorKind::FileWrite, Path, errno);
    if (::fsync(Fd) != 0) Fail(ErrorKind::FileWrite, Path, errno);
    if (Guard.close() != 0) Fail(ErrorKind::FileWrite, Path, errno);
}

// Waits up to about two seconds for a save in progress to finish; reads on after that,
// so a lock held by a stuck program never hangs the reader.
void AwaitSaves(int Fd)
{
    const timespec Pause{0, 5'000'000};
    for (int Try = 0; Try < 400; ++Try) {
        if (::flock(Fd, LOCK_SH | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) return;
        ::nanosleep(&Pause, nullptr);
    }
}

}  // namespace

bool IsMarkedReadOnly(const std::string& Path)
{
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0 && ReadOnlyReason(Path, St) != 0;
}

std::string ReadFileBytes(const std::string& Path, std::size_t MaxSize)
{
    // non-blocking, so that a named pipe cannot hang the caller before it is refused
    const int Fd = OpenRetrying(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (Fd < 0) Fail(ErrorKind::FileRead, Path, errno);
    FdGuard Guard(Fd);

    struct stat St {};
    if (::fstat(Fd, &St) != 0) Fail(ErrorKind::FileRead, Path, errno);
    if (!S_ISREG(St.st_mode)) FailFor(ErrorKind::FileRead, Path, ProblemOfType(St.st_mode));
    AwaitSaves(Fd);
    if (::fstat(Fd, &St) != 0) Fail(ErrorKind::FileRead, Path, errno);
    const auto TooLarge = [&] {
        throw FileError(FileErrorInfo(ErrorKind::FileRead, Path, FileProblem::TooLarge, 0,
                                      static_cast<std::int64_t>(MaxSize)));
    };
    if (static_cast<std::uintmax_t>(St.st_size) > MaxSize) TooLarge();

    // The size from stat is only a hint: the file may grow while it is read.
    std::string Bytes;
    Bytes.reserve(static_cast<std::size_t>(St.st_size));
    char Buf[65536];
    for (;;) {
        const ssize_t N = ::read(Fd, Buf, sizeof Buf);
        if (N < 0) {
            if (errno == EINTR) continue;
            Fail(ErrorKind::FileRead, Path, errno);
        }
        if (N == 0) break;
        if (Bytes.size() + static_cast<std::size_t>(N) > MaxSize) TooLarge();
        Bytes.append(Buf, static_cast<std::size_t>(N));
    }
    return Bytes;
}

SaveMethod ChooseSaveMethod(const std::string& Path)
{
    return PlanSave(Path).Method;
}

void SaveFile(const std::string& Path, std::string_view Bytes)
{
    const SaveTarget T = PlanSave(Path);
    if (T.Method == SaveMethod::Replace && Replace(Path, T, Bytes)) return;
    RewriteInPlace(Path, T, Bytes);
}

}  // namespace blinkcheck
