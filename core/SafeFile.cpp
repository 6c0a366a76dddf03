#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "Errors.h"

namespace blinkcheck {

namespace {

[[noreturn]] void Fail(ErrorKind Kind, const std::string& Path, int Err)
{
    throw FileError(FileErrorInfo(Kind, Path, FileProblem::System, Err));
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

// Writes all of Bytes, retrying short writes and interruptions; 0 or an errno.
int WriteAll(int Fd, std::string_view Bytes)
{
    const char* P = Bytes.data();
    std::size_t Left = Bytes.size();
    while (Left > 0) {
        const ssize_t N = ::write(Fd, P, Left);
        if (N < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        P += N;
        Left -= static_cast<std::size_t>(N);
    }
    return 0;
}

std::string FolderOf(const std::string& Path)
{
    const auto Slash = Path.rfind('/');
    if (Slash == std::string::npos) return ".";
    if (Slash == 0) return "/";
    return Path.substr(0, Slash);
}

// The file a save to Path replaces: the target of a symbolic link, else Path.
std::string ReplacedFile(const std::string& Path)
{
    struct stat St {};
    if (::lstat(Path.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) return Path;
    char* Resolved = ::realpath(Path.c_str(), nullptr);
    if (Resolved == nullptr) return Path;  // a dangling link: replace the link itself
    std::string Target(Resolved);
    std::free(Resolved);
    return Target;
}

// Why the existing file St (at Path) is marked read-only, as an errno; 0 when it is not.
int ReadOnlyReason(const std::string& Path, const struct stat& St)
{
    if ((St.st_mode & 0222) == 0) return EACCES;
    return ::access(Path.c_str(), W_OK) == 0 ? 0 : errno;
}

}  // namespace

bool IsMarkedReadOnly(const std::string& Path)
{
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0 && ReadOnlyReason(Path, St) != 0;
}

std::string ReadFileBytes(const std::string& Path, std::size_t MaxSize)
{
    int Fd;
    do {
        // non-blocking, so that a named pipe cannot hang the caller before it is refused
        Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0) Fail(ErrorKind::FileRead, Path, errno);
    FdGuard Guard(Fd);

    struct stat St {};
    if (::fstat(Fd, &St) != 0) Fail(ErrorKind::FileRead, Path, errno);
    if (!S_ISREG(St.st_mode)) {
        throw FileError(FileErrorInfo(ErrorKind::FileRead, Path, ProblemOfType(St.st_mode)));
    }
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

void WriteFileAtomically(const std::string& Path, std::string_view Bytes)
{
    const std::string Target = ReplacedFile(Path);
    const std::string Folder = FolderOf(Target);
    const auto Slash = Target.rfind('/');
    const std::string Base = Slash == std::string::npos ? Target : Target.substr(Slash + 1);

    struct stat Old {};
    const bool Exists = ::stat(Target.c_str(), &Old) == 0;
    if (Exists && S_ISDIR(Old.st_mode)) {
        throw FileError(FileErrorInfo(ErrorKind::FileWrite, Path, FileProblem::Directory));
    }
    // A plain overwrite would fail on a file we may not write; so does the replacement.
    // Root would pass any access check, so a file without write bits is refused too.
    if (Exists) {
        if (const int Err = ReadOnlyReason(Target, Old)) Fail(ErrorKind::FileWrite, Path, Err);
    }

    // A hidden name in the same folder, so the rename never crosses file systems.
    std::random_device Rd;
    std::string Temp;
    int Fd = -1;
    for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt) {
        Temp = (Slash == std::string::npos ? std::string() : Folder + "/") + "." + Base + ".tmp" +
               std::to_string(Rd() % 1000000000u);
        Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (Fd < 0) Fail(ErrorKind::FileWrite, Path, errno);
    FdGuard Guard(Fd);

    const auto Abandon = [&](int Err) {
        if (Guard.get() >= 0) Guard.close();
        ::unlink(Temp.c_str());
        Fail(ErrorKind::FileWrite, Path, Err);
    };
    if (Exists && ::fchmod(Fd, Old.st_mode & 07777) != 0) Abandon(errno);
    if (const int Err = WriteAll(Fd, Bytes)) Abandon(Err);
    if (::fsync(Fd) != 0) Abandon(errno);
    if (Guard.close() != 0) Abandon(errno);
    if (::rename(Temp.c_str(), Target.c_str()) != 0) Abandon(errno);

    // Make the rename itself durable; the new content is complete either way.
    const int Dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir >= 0) {
        ::fsync(Dir);
        ::close(Dir);
    }
}

void OverwriteFile(const std::string& Path, std::string_view Bytes)
{
    int Fd;
    do {
        Fd = ::open(Path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0) Fail(ErrorKind::FileWrite, Path, errno);
    FdGuard Guard(Fd);
    if (const int Err = WriteAll(Fd, Bytes)) Fail(ErrorKind::FileWrite, Path, Err);
    if (::fsync(Fd) != 0) Fail(ErrorKind::FileWrite, Path, errno);
    if (Guard.close() != 0) Fail(ErrorKind::FileWrite, Path, errno);
}

}  // namespace blinkcheck
