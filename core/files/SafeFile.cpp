#include "SafeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <tuple>
#include <utility>

#include "Errors.h"

namespace blinkcheck {

namespace {

// Links followed before a chain counts as a loop, as the kernel does.
constexpr int kMaxLinkHops = 40;

[[noreturn]] void Fail(ErrorKind kind, const std::string& path, int err)
{
    throw FileError(FileErrorInfo(kind, path, FileProblem::System, err));
}

[[noreturn]] void FailFor(ErrorKind kind, const std::string& path, FileProblem problem)
{
    throw FileError(FileErrorInfo(kind, path, problem));
}

// The kind of a file that is not a regular one.
FileProblem ProblemOfType(mode_t mode)
{
    if (S_ISDIR(mode)) return FileProblem::Directory;
    if (S_ISCHR(mode)) return FileProblem::CharDevice;
    if (S_ISBLK(mode)) return FileProblem::BlockDevice;
    if (S_ISFIFO(mode)) return FileProblem::NamedPipe;
    if (S_ISSOCK(mode)) return FileProblem::Socket;
    return FileProblem::NotRegular;
}

// Closes a descriptor on every path out of a scope.
class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    FdGuard(FdGuard&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FdGuard& operator=(FdGuard&& other) noexcept
    {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int Get() const { return fd_; }
    // Closes now and reports close's own error (delayed write errors show up here).
    int Close()
    {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0, int dir = AT_FDCWD)
{
    int fd;
    do {
        fd = ::openat(dir, path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all of Bytes from Offset on, retrying short writes and interruptions; 0 or an errno.
int WriteAllAt(int fd, std::string_view bytes, off_t offset)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, left, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        offset += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Gathers small pieces into large writes at increasing offsets of Fd.
class FileSink : public ByteSink {
public:
    FileSink(int fd, const std::string& path) : fd_(fd), path_(path) { buffer_.reserve(kCapacity); }
    void Write(const void* data, std::size_t size) override
    {
        if (buffer_.size() + size > kCapacity) {
            Flush();
            if (size >= kCapacity) {
                WriteOut(std::string_view(static_cast<const char*>(data), size));
                return;
            }
        }
        buffer_.append(static_cast<const char*>(data), size);
    }
    void Flush()
    {
        WriteOut(buffer_);
        buffer_.clear();
    }
    // Bytes written so far, those still buffered included.
    off_t Size() const { return offset_ + static_cast<off_t>(buffer_.size()); }

private:
    static constexpr std::size_t kCapacity = 1 << 16;
    void WriteOut(std::string_view bytes)
    {
        if (const int err = WriteAllAt(fd_, bytes, offset_))
            throw FileError(FileErrorInfo(ErrorKind::FileWrite, path_, FileProblem::System, err));
        offset_ += static_cast<off_t>(bytes.size());
    }
    int fd_;
    const std::string& path_;
    std::string buffer_;
    off_t offset_ = 0;
};

// Copies Size bytes of From into To, both from offset 0; 0 or an errno.
int CopyAll(int from, int to, off_t size)
{
    std::string buf(std::size_t{1} << 18, '\0');
    for (off_t offset = 0; offset < size;) {
        const auto want = static_cast<std::size_t>(
            std::min<off_t>(size - offset, static_cast<off_t>(buf.size())));
        const ssize_t n = ::pread(from, buf.data(), want, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;  // the scratch file cannot shrink; treat it as a read error
        if (const int err =
                WriteAllAt(to, std::string_view(buf.data(), static_cast<std::size_t>(n)), offset))
            return err;
        offset += n;
    }
    return 0;
}

// Why the existing file St (at Path) is marked read-only, as an errno; 0 when it is not.
int ReadOnlyReason(const std::string& path, const struct stat& st)
{
    if ((st.st_mode & 0222) == 0) return EACCES;
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

// How many RefuseLinks live on this thread.
thread_local int linksRefused = 0;

// A shared temporary folder: anyone may add names, only their owners remove them.
bool IsSharedFolder(const struct stat& dir)
{
    return (dir.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

// Whether an entry of Owner in the folder Dir may be followed or written, by the rule of
// the kernel's protected_symlinks and protected_regular: in a shared folder, only what
// belongs to us or to the folder's owner; anything elsewhere.
bool MayUseEntry(const struct stat& dir, uid_t owner)
{
    return !IsSharedFolder(dir) || owner == ::geteuid() || owner == dir.st_uid;
}

// The file a save writes: a folder held open and a name in it that is not a link,
// reached by following links only where the kernel's rule allows.
struct SaveTarget {
    FdGuard dir{-1};  // opened with O_PATH: names are looked up, checked and renamed in it
    struct stat dirSt {};
    std::string name;  // "." when the path names a folder itself
    bool exists = false;
    struct stat st {};
    SaveMethod method = SaveMethod::Replace;
};

// Splits Path into a folder to open and the last name in it ("." when Path names a
// folder itself).
std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return {path, "."};
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), std::string(name)};
}

// Follows Path's links to the file they name; a dangling link names a file to create.
// Each link is read relative to the folder it lies in, which stays open, so what is
// checked is what is written.
SaveTarget ResolveLinks(const std::string& path)
{
    SaveTarget t;
    std::string current = path;
    for (int hop = 0;; ++hop) {
        std::string folder;
        std::tie(folder, t.name) = SplitPath(current);
        // a relative link is relative to the folder that holds it
        FdGuard dir(OpenRetrying(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0,
                                 t.dir.Get() >= 0 ? t.dir.Get() : AT_FDCWD));
        if (dir.Get() < 0) Fail(ErrorKind::FileWrite, path, errno);
        t.dir = std::move(dir);
        if (::fstat(t.dir.Get(), &t.dirSt) != 0) Fail(ErrorKind::FileWrite, path, errno);
        if (::fstatat(t.dir.Get(), t.name.c_str(), &t.st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) Fail(ErrorKind::FileWrite, path, errno);
            return t;
        }
        if (!S_ISLNK(t.st.st_mode)) {
            t.exists = true;
            return t;
        }
        if (linksRefused > 0) FailFor(ErrorKind::FileWrite, path, FileProblem::Link);
        if (!MayUseEntry(t.dirSt, t.st.st_uid))
            FailFor(ErrorKind::FileWrite, path, FileProblem::ForeignLink);
        if (hop == kMaxLinkHops) Fail(ErrorKind::FileWrite, path, ELOOP);
        // some links (in /proc) report size 0
        std::string link(std::max<std::size_t>(static_cast<std::size_t>(t.st.st_size), 4096) + 1,
                         '\0');
        const ssize_t n = ::readlinkat(t.dir.Get(), t.name.c_str(), link.data(), link.size());
        if (n < 0) Fail(ErrorKind::FileWrite, path, errno);
        if (static_cast<std::size_t>(n) >= link.size()) {  // changed meanwhile: again
            current = folder + "/" + t.name;
            t.dir = FdGuard(-1);
            continue;
        }
        link.resize(static_cast<std::size_t>(n));
        current = link;
    }
}

// Refuses an existing entry St of the folder Dir that a save must not write.
void CheckWritable(const std::string& path, const struct stat& dir, const struct stat& st)
{
    // Writing a device, a pipe or a socket could block or do anything; replacing one
    // with a file breaks what relies on it. Neither is a save.
    if (!S_ISREG(st.st_mode)) FailFor(ErrorKind::FileWrite, path, ProblemOfType(st.st_mode));
    if (!MayUseEntry(dir, st.st_uid)) FailFor(ErrorKind::FileWrite, path, FileProblem::ForeignFile);
    // Root would pass any access check, so a file without write bits is refused by its bits.
    if ((st.st_mode & 0222) == 0) FailFor(ErrorKind::FileWrite, path, FileProblem::ReadOnly);
}

SaveTarget PlanSave(const std::string& path)
{
    SaveTarget t = ResolveLinks(path);
    if (!t.exists) return t;
    CheckWritable(path, t.dirSt, t.st);
    if (::faccessat(t.dir.Get(), t.name.c_str(), W_OK, 0) != 0)
        Fail(ErrorKind::FileWrite, path, errno);
    // A replacement is a new file: it would belong to us, stand alone, and need the folder.
    const bool replaceable = t.st.st_nlink == 1 && t.st.st_uid == ::geteuid() &&
                             ::faccessat(t.dir.Get(), ".", W_OK, 0) == 0;
    t.method = replaceable ? SaveMethod::Replace : SaveMethod::InPlace;
    return t;
}

// A short hidden name, so that any name the folder takes leaves room for it.
std::string TemporaryName(std::mt19937& rng)
{
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = ".bc";
    for (int i = 0; i < 6; ++i) name += kChars[rng() % (sizeof kChars - 1)];
    return name;
}

// Temporary files of saves in progress, for RemoveTemporaryFiles in a signal handler:
// plain memory and lock-free atomics only.
struct PendingTemp {
    std::atomic<int> state{0};  // 0 free, 1 being filled, 2 names a file to remove
    int dir = -1;
    char name[16] = {};
};
PendingTemp pending[8];

// Lists a temporary file in Pending while it lives (unlisted when all slots are taken).
class TempListing {
public:
    TempListing(int dir, const std::string& name)
    {
        for (PendingTemp& slot : pending) {
            int free = 0;
            if (name.size() < sizeof slot.name && slot.state.compare_exchange_strong(free, 1)) {
                slot.dir = dir;
                name.copy(slot.name, name.size());
                slot.name[name.size()] = '\0';
                slot.state.store(2);
                slot_ = &slot;
                return;
            }
        }
    }
    ~TempListing()
    {
        if (slot_ != nullptr) slot_->state.store(0);
    }
    TempListing(const TempListing&) = delete;
    TempListing& operator=(const TempListing&) = delete;

private:
    PendingTemp* slot_ = nullptr;
};

// Holds back the signals that end a program while a file is rewritten in place, so it
// is never left half old, half new; they arrive once the rewrite is done.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&set, signal);
        held_ = ::pthread_sigmask(SIG_BLOCK, &set, &old_) == 0;
    }
    ~TerminationSignalsHeld()
    {
        if (held_) ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    sigset_t old_;
    bool held_ = false;
};

// Tries a lock for about two seconds; 0 or an errno (EWOULDBLOCK when it stayed held).
int LockBounded(int fd, int operation)
{
    const timespec pause{0, 5'000'000};
    for (int attempt = 0;; ++attempt) {
        if (::flock(fd, operation | LOCK_NB) == 0) return 0;
        if (errno != EWOULDBLOCK && errno != EINTR) return errno;
        if (attempt == 400) return EWOULDBLOCK;
        ::nanosleep(&pause, nullptr);
    }
}

// Reserves the first Size bytes of Fd's blocks without changing its length or
// content; 0 or an errno. A file system that cannot reserve counts as done.
int Reserve(int fd, off_t oldSize, off_t size)
{
    if (size == 0) return 0;
    int err = 0;
    do {
        err = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 ? 0 : errno;
    } while (err == EINTR);
    if (err != EOPNOTSUPP && err != ENOSYS) return err;
    // Without that mode only the growth can be reserved, and reserving it grows the
    // file (the C library may write zeros there); a failure shrinks it back.
    if (size <= oldSize) return 0;
    err = ::posix_fallocate(fd, oldSize, size - oldSize);
    if (err == 0) return 0;
    if (::ftruncate(fd, oldSize) != 0) return errno;
    return err == EOPNOTSUPP || err == EINVAL ? 0 : err;
}

// Rewrites the existing regular file T names under an exclusive lock with the NewSize
// bytes WriteContent writes into the descriptor it gets (0 or an errno).
void RewriteInPlace(const std::string& path, const SaveTarget& t, off_t newSize,
                    const std::function<int(int fd)>& writeContent)
{
    // Non-blocking, so that a pipe put there since the check is refused, not waited on;
    // never through a link put there since.
    const int fd = OpenRetrying(
        t.name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0, t.dir.Get());
    if (fd < 0) {
        if (errno == ELOOP) FailFor(ErrorKind::FileWrite, path, FileProblem::Link);
        Fail(ErrorKind::FileWrite, path, errno);
    }
    FdGuard guard(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(ErrorKind::FileWrite, path, errno);
    CheckWritable(path, t.dirSt, st);
    if (const int err = LockBounded(fd, LOCK_EX)) {
        if (err == EWOULDBLOCK) FailFor(ErrorKind::FileWrite, path, FileProblem::Locked);
        Fail(ErrorKind::FileWrite, path, err);
    }
    if (::fstat(fd, &st) != 0) Fail(ErrorKind::FileWrite, path, errno);

    // A size limit would stop the write partway, past the point of no return.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(newSize) > limit.rlim_cur)
        Fail(ErrorKind::FileWrite, path, EFBIG);
    if (const int err = Reserve(fd, st.st_size, newSize)) Fail(ErrorKind::FileWrite, path, err);
    const TerminationSignalsHeld held;
    if (const int err = writeContent(fd)) Fail(ErrorKind::FileWrite, path, err);
    if (::ftruncate(fd, newSize) != 0) Fail(ErrorKind::FileWrite, path, errno);
    if (::fsync(fd) != 0) Fail(ErrorKind::FileWrite, path, errno);
    if (guard.Close() != 0) Fail(ErrorKind::FileWrite, path, errno);
}

// Renames the temporary file over T's name. A new file never replaces a name that has
// appeared meanwhile; 0 or an errno.
int RenameOver(const std::string& temp, const SaveTarget& t)
{
#ifdef RENAME_NOREPLACE  // glibc; a C library without it (the browser build's) renames plainly
    if (!t.exists) {
        if (::renameat2(t.dir.Get(), temp.c_str(), t.dir.Get(), t.name.c_str(), RENAME_NOREPLACE) ==
            0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;  // a file system without the flag
    }
#endif
    return ::renameat(t.dir.Get(), temp.c_str(), t.dir.Get(), t.name.c_str()) == 0 ? 0 : errno;
}

// Replaces the file `target` names with a synced new file holding what `produce` writes.
// False, with nothing changed and `produce` not called, when the replacement cannot keep
// the old file's folder entry or group; the caller then rewrites in place.
bool Replace(const std::string& path, const SaveTarget& target,
             const std::function<void(ByteSink&)>& produce)
{
    std::random_device seed;
    std::mt19937 rng(seed());
    std::string temp;
    int fd = -1;
    // Listed as soon as it exists, so a signal that ends the program in between finds it.
    std::optional<TerminationSignalsHeld> held(std::in_place);
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryName(rng);
        fd = OpenRetrying(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          target.exists ? 0600 : 0666, target.dir.Get());
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int err = errno;
        if (target.exists && (err == EACCES || err == EPERM || err == EROFS)) return false;
        Fail(ErrorKind::FileWrite, path, err);
    }
    FdGuard guard(fd);
    const TempListing listed(target.dir.Get(), temp);
    held.reset();
    const auto remove = [&] {
        if (guard.Get() >= 0) guard.Close();
        ::unlinkat(target.dir.Get(), temp.c_str(), 0);
    };
    const auto abandon = [&](int err) {
        remove();
        Fail(ErrorKind::FileWrite, path, err);
    };
    if (target.exists) {
        struct stat now {};
        if (::fstat(fd, &now) != 0) abandon(errno);
        if (now.st_gid != target.st.st_gid && ::fchown(fd, static_cast<uid_t>(-1), target.st.st_gid) != 0) {
            remove();
            return false;
        }
        if (::fchmod(fd, target.st.st_mode & 07777) != 0) abandon(errno);
    }
    off_t size = 0;
    try {
        FileSink sink(fd, path);
        produce(sink);
        sink.Flush();
        size = sink.Size();
    } catch (...) {
        remove();
        throw;
    }
    if (::fsync(fd) != 0) abandon(errno);
    if (const int err = RenameOver(temp, target)) {
        // A file bind-mounted over its name cannot be replaced, only rewritten.
        if (err != EBUSY || !target.exists) abandon(err);
        try {
            RewriteInPlace(path, target, size, [&](int to) { return CopyAll(fd, to, size); });
        } catch (...) {
            remove();
            throw;
        }
        remove();
        return true;
    }
    if (guard.Close() != 0) Fail(ErrorKind::FileWrite, path, errno);  // the data is synced

    // Make the rename itself durable; the new content is complete either way.
    const int dir = OpenRetrying(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, target.dir.Get());
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// An unlinked file for output on its way to an in-place rewrite: in the target's folder
// Dir where it allows, else in the temporary folder. -1 with errno on failure.
int OpenScratch(int dir)
{
    const char* tmp = std::getenv("TMPDIR");
    int fd = OpenRetrying(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600, dir);
    const int err = errno;
    for (const char* folder : {tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp", "/tmp"}) {
        if (fd < 0) fd = OpenRetrying(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    if (fd >= 0) return fd;
    // a file system without unnamed files: a named one, unlinked at once
    std::string name = "/tmp/.bcXXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        errno = err;
        return -1;
    }
    ::unlink(name.c_str());
    return fd;
}

}  // namespace

void RemoveTemporaryFiles() noexcept
{
    for (PendingTemp& slot : pending) {
        if (slot.state.load() == 2) ::unlinkat(slot.dir, slot.name, 0);
    }
}

RefuseLinks::RefuseLinks()
{
    ++linksRefused;
}

RefuseLinks::~RefuseLinks()
{
    --linksRefused;
}

bool IsMarkedReadOnly(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && ReadOnlyReason(path, st) != 0;
}

std::string ReadFileBytes(const std::string& path, std::size_t maxSize)
{
    // non-blocking, so that a named pipe cannot hang the caller before it is refused
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) Fail(ErrorKind::FileRead, path, errno);
    FdGuard guard(fd);

    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(ErrorKind::FileRead, path, errno);
    if (!S_ISREG(st.st_mode)) FailFor(ErrorKind::FileRead, path, ProblemOfType(st.st_mode));
    // Waits for a save in progress to finish, then reads on: a lock held by a stuck
    // program never hangs the reader.
    LockBounded(fd, LOCK_SH);
    if (::fstat(fd, &st) != 0) Fail(ErrorKind::FileRead, path, errno);
    const auto tooLarge = [&] {
        throw FileError(FileErrorInfo(ErrorKind::FileRead, path, FileProblem::TooLarge, 0,
                                      static_cast<std::int64_t>(maxSize)));
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize) tooLarge();

    // The size from stat is only a hint: the file may grow while it is read.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(ErrorKind::FileRead, path, errno);
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxSize) tooLarge();
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return bytes;
}

SaveMethod ChooseSaveMethod(const std::string& path)
{
    return PlanSave(path).method;
}

void SaveFile(const std::string& path, std::string_view bytes)
{
    const SaveTarget t = PlanSave(path);
    if (t.method == SaveMethod::Replace &&
        Replace(path, t, [&](ByteSink& sink) { sink.Write(bytes.data(), bytes.size()); }))
        return;
    RewriteInPlace(path, t, static_cast<off_t>(bytes.size()),
                   [&](int fd) { return WriteAllAt(fd, bytes, 0); });
}

void SaveFileStreamed(const std::string& path, const std::function<void(ByteSink&)>& produce)
{
    const SaveTarget t = PlanSave(path);
    if (t.method == SaveMethod::Replace && Replace(path, t, produce)) return;
    // The file keeps its old content while the new one is produced, which may take long.
    const int scratch = OpenScratch(t.dir.Get());
    if (scratch < 0) Fail(ErrorKind::FileWrite, path, errno);
    FdGuard guard(scratch);
    FileSink sink(scratch, path);
    produce(sink);
    sink.Flush();
    const off_t size = sink.Size();
    RewriteInPlace(path, t, size, [&](int fd) { return CopyAll(scratch, fd, size); });
}

}  // namespace blinkcheck
