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
    FdGuard(FdGuard&& Other) noexcept : Fd_(Other.Fd_) { Other.Fd_ = -1; }
    FdGuard& operator=(FdGuard&& Other) noexcept
    {
        if (this != &Other) {
            if (Fd_ >= 0) ::close(Fd_);
            Fd_ = Other.Fd_;
            Other.Fd_ = -1;
        }
        return *this;
    }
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

int OpenRetrying(const char* Path, int Flags, mode_t Mode = 0, int Dir = AT_FDCWD)
{
    int Fd;
    do {
        Fd = ::openat(Dir, Path, Flags, Mode);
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

// Gathers small pieces into large writes at increasing offsets of Fd.
class FileSink : public ByteSink {
public:
    FileSink(int Fd, const std::string& Path) : Fd_(Fd), Path_(Path) { Buffer_.reserve(Capacity); }
    void Write(const void* Data, std::size_t Size) override
    {
        if (Buffer_.size() + Size > Capacity) {
            Flush();
            if (Size >= Capacity) {
                WriteOut(std::string_view(static_cast<const char*>(Data), Size));
                return;
            }
        }
        Buffer_.append(static_cast<const char*>(Data), Size);
    }
    void Flush()
    {
        WriteOut(Buffer_);
        Buffer_.clear();
    }
    // Bytes written so far, those still buffered included.
    off_t size() const { return Offset_ + static_cast<off_t>(Buffer_.size()); }

private:
    static constexpr std::size_t Capacity = 1 << 16;
    void WriteOut(std::string_view Bytes)
    {
        if (const int Err = WriteAllAt(Fd_, Bytes, Offset_))
            throw FileError(FileErrorInfo(ErrorKind::FileWrite, Path_, FileProblem::System, Err));
        Offset_ += static_cast<off_t>(Bytes.size());
    }
    int Fd_;
    const std::string& Path_;
    std::string Buffer_;
    off_t Offset_ = 0;
};

// Copies Size bytes of From into To, both from offset 0; 0 or an errno.
int CopyAll(int From, int To, off_t Size)
{
    std::string Buf(std::size_t{1} << 18, '\0');
    for (off_t Offset = 0; Offset < Size;) {
        const auto Want = static_cast<std::size_t>(
            std::min<off_t>(Size - Offset, static_cast<off_t>(Buf.size())));
        const ssize_t N = ::pread(From, Buf.data(), Want, Offset);
        if (N < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (N == 0) return EIO;  // the scratch file cannot shrink; treat it as a read error
        if (const int Err =
                WriteAllAt(To, std::string_view(Buf.data(), static_cast<std::size_t>(N)), Offset))
            return Err;
        Offset += N;
    }
    return 0;
}

// Why the existing file St (at Path) is marked read-only, as an errno; 0 when it is not.
int ReadOnlyReason(const std::string& Path, const struct stat& St)
{
    if ((St.st_mode & 0222) == 0) return EACCES;
    return ::access(Path.c_str(), W_OK) == 0 ? 0 : errno;
}

// How many RefuseLinks live on this thread.
thread_local int LinksRefused = 0;

// A shared temporary folder: anyone may add names, only their owners remove them.
bool IsSharedFolder(const struct stat& Dir)
{
    return (Dir.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

// Whether an entry of Owner in the folder Dir may be followed or written, by the rule of
// the kernel's protected_symlinks and protected_regular: in a shared folder, only what
// belongs to us or to the folder's owner; anything elsewhere.
bool MayUseEntry(const struct stat& Dir, uid_t Owner)
{
    return !IsSharedFolder(Dir) || Owner == ::geteuid() || Owner == Dir.st_uid;
}

// The file a save writes: a folder held open and a name in it that is not a link,
// reached by following links only where the kernel's rule allows.
struct SaveTarget {
    FdGuard Dir{-1};  // opened with O_PATH: names are looked up, checked and renamed in it
    struct stat DirSt {};
    std::string Name;  // "." when the path names a folder itself
    bool Exists = false;
    struct stat St {};
    SaveMethod Method = SaveMethod::Replace;
};

// Splits Path into a folder to open and the last name in it ("." when Path names a
// folder itself).
std::pair<std::string, std::string> SplitPath(const std::string& Path)
{
    const auto Slash = Path.rfind('/');
    const std::string_view Name = Slash == std::string::npos
                                      ? std::string_view(Path)
                                      : std::string_view(Path).substr(Slash + 1);
    if (Name.empty() || Name == "." || Name == "..") return {Path, "."};
    if (Slash == std::string::npos) return {".", Path};
    return {Slash == 0 ? std::string("/") : Path.substr(0, Slash), std::string(Name)};
}

// Follows Path's links to the file they name; a dangling link names a file to create.
// Each link is read relative to the folder it lies in, which stays open, so what is
// checked is what is written.
SaveTarget ResolveLinks(const std::string& Path)
{
    SaveTarget T;
    std::string Current = Path;
    for (int Hop = 0;; ++Hop) {
        std::string Folder;
        std::tie(Folder, T.Name) = SplitPath(Current);
        // a relative link is relative to the folder that holds it
        FdGuard Dir(OpenRetrying(Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0,
                                 T.Dir.get() >= 0 ? T.Dir.get() : AT_FDCWD));
        if (Dir.get() < 0) Fail(ErrorKind::FileWrite, Path, errno);
        T.Dir = std::move(Dir);
        if (::fstat(T.Dir.get(), &T.DirSt) != 0) Fail(ErrorKind::FileWrite, Path, errno);
        if (::fstatat(T.Dir.get(), T.Name.c_str(), &T.St, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) Fail(ErrorKind::FileWrite, Path, errno);
            return T;
        }
        if (!S_ISLNK(T.St.st_mode)) {
            T.Exists = true;
            return T;
        }
        if (LinksRefused > 0) FailFor(ErrorKind::FileWrite, Path, FileProblem::Link);
        if (!MayUseEntry(T.DirSt, T.St.st_uid))
            FailFor(ErrorKind::FileWrite, Path, FileProblem::ForeignLink);
        if (Hop == MaxLinkHops) Fail(ErrorKind::FileWrite, Path, ELOOP);
        // some links (in /proc) report size 0
        std::string Link(std::max<std::size_t>(static_cast<std::size_t>(T.St.st_size), 4096) + 1,
                         '\0');
        const ssize_t N = ::readlinkat(T.Dir.get(), T.Name.c_str(), Link.data(), Link.size());
        if (N < 0) Fail(ErrorKind::FileWrite, Path, errno);
        if (static_cast<std::size_t>(N) >= Link.size()) {  // changed meanwhile: again
            Current = Folder + "/" + T.Name;
            T.Dir = FdGuard(-1);
            continue;
        }
        Link.resize(static_cast<std::size_t>(N));
        Current = Link;
    }
}

// Refuses an existing entry St of the folder Dir that a save must not write.
void CheckWritable(const std::string& Path, const struct stat& Dir, const struct stat& St)
{
    // Writing a device, a pipe or a socket could block or do anything; replacing one
    // with a file breaks what relies on it. Neither is a save.
    if (!S_ISREG(St.st_mode)) FailFor(ErrorKind::FileWrite, Path, ProblemOfType(St.st_mode));
    if (!MayUseEntry(Dir, St.st_uid)) FailFor(ErrorKind::FileWrite, Path, FileProblem::ForeignFile);
    // Root would pass any access check, so a file without write bits is refused by its bits.
    if ((St.st_mode & 0222) == 0) FailFor(ErrorKind::FileWrite, Path, FileProblem::ReadOnly);
}

SaveTarget PlanSave(const std::string& Path)
{
    SaveTarget T = ResolveLinks(Path);
    if (!T.Exists) return T;
    CheckWritable(Path, T.DirSt, T.St);
    if (::faccessat(T.Dir.get(), T.Name.c_str(), W_OK, 0) != 0)
        Fail(ErrorKind::FileWrite, Path, errno);
    // A replacement is a new file: it would belong to us, stand alone, and need the folder.
    const bool Replaceable = T.St.st_nlink == 1 && T.St.st_uid == ::geteuid() &&
                             ::faccessat(T.Dir.get(), ".", W_OK, 0) == 0;
    T.Method = Replaceable ? SaveMethod::Replace : SaveMethod::InPlace;
    return T;
}

// A short hidden name, so that any name the folder takes leaves room for it.
std::string TemporaryName(std::mt19937& Rng)
{
    static constexpr char Chars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string Name = ".bc";
    for (int I = 0; I < 6; ++I) Name += Chars[Rng() % (sizeof Chars - 1)];
    return Name;
}

// Temporary files of saves in progress, for RemoveTemporaryFiles in a signal handler:
// plain memory and lock-free atomics only.
struct PendingTemp {
    std::atomic<int> State{0};  // 0 free, 1 being filled, 2 names a file to remove
    int Dir = -1;
    char Name[16] = {};
};
PendingTemp Pending[8];

// Lists a temporary file in Pending while it lives (unlisted when all slots are taken).
class TempListing {
public:
    TempListing(int Dir, const std::string& Name)
    {
        for (PendingTemp& Slot : Pending) {
            int Free = 0;
            if (Name.size() < sizeof Slot.Name && Slot.State.compare_exchange_strong(Free, 1)) {
                Slot.Dir = Dir;
                Name.copy(Slot.Name, Name.size());
                Slot.Name[Name.size()] = '\0';
                Slot.State.store(2);
                Slot_ = &Slot;
                return;
            }
        }
    }
    ~TempListing()
    {
        if (Slot_ != nullptr) Slot_->State.store(0);
    }
    TempListing(const TempListing&) = delete;
    TempListing& operator=(const TempListing&) = delete;

private:
    PendingTemp* Slot_ = nullptr;
};

// Holds back the signals that end a program while a file is rewritten in place, so it
// is never left half old, half new; they arrive once the rewrite is done.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld()
    {
        sigset_t Set;
        sigemptyset(&Set);
        for (const int Signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&Set, Signal);
        Held_ = ::pthread_sigmask(SIG_BLOCK, &Set, &Old_) == 0;
    }
    ~TerminationSignalsHeld()
    {
        if (Held_) ::pthread_sigmask(SIG_SETMASK, &Old_, nullptr);
    }
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    sigset_t Old_;
    bool Held_ = false;
};

// Tries a lock for about two seconds; 0 or an errno (EWOULDBLOCK when it stayed held).
int LockBounded(int Fd, int Operation)
{
    const timespec Pause{0, 5'000'000};
    for (int Try = 0;; ++Try) {
        if (::flock(Fd, Operation | LOCK_NB) == 0) return 0;
        if (errno != EWOULDBLOCK && errno != EINTR) return errno;
        if (Try == 400) return EWOULDBLOCK;
        ::nanosleep(&Pause, nullptr);
    }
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

// Rewrites the existing regular file T names under an exclusive lock with the NewSize
// bytes WriteContent writes into the descriptor it gets (0 or an errno).
void RewriteInPlace(const std::string& Path, const SaveTarget& T, off_t NewSize,
                    const std::function<int(int Fd)>& WriteContent)
{
    // Non-blocking, so that a pipe put there since the check is refused, not waited on;
    // never through a link put there since.
    const int Fd = OpenRetrying(
        T.Name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0, T.Dir.get());
    if (Fd < 0) {
        if (errno == ELOOP) FailFor(ErrorKind::FileWrite, Path, FileProblem::Link);
        Fail(ErrorKind::FileWrite, Path, errno);
    }
    FdGuard Guard(Fd);
    struct stat St {};
    if (::fstat(Fd, &St) != 0) Fail(ErrorKind::FileWrite, Path, errno);
    CheckWritable(Path, T.DirSt, St);
    if (const int Err = LockBounded(Fd, LOCK_EX)) {
        if (Err == EWOULDBLOCK) FailFor(ErrorKind::FileWrite, Path, FileProblem::Locked);
        Fail(ErrorKind::FileWrite, Path, Err);
    }
    if (::fstat(Fd, &St) != 0) Fail(ErrorKind::FileWrite, Path, errno);

    // A size limit would stop the write partway, past the point of no return.
    struct rlimit Limit {};
    if (::getrlimit(RLIMIT_FSIZE, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(NewSize) > Limit.rlim_cur)
        Fail(ErrorKind::FileWrite, Path, EFBIG);
    if (const int Err = Reserve(Fd, St.st_size, NewSize)) Fail(ErrorKind::FileWrite, Path, Err);
    const TerminationSignalsHeld Held;
    if (const int Err = WriteContent(Fd)) Fail(ErrorKind::FileWrite, Path, Err);
    if (::ftruncate(Fd, NewSize) != 0) Fail(ErrorKind::FileWrite, Path, errno);
    if (::fsync(Fd) != 0) Fail(ErrorKind::FileWrite, Path, errno);
    if (Guard.close() != 0) Fail(ErrorKind::FileWrite, Path, errno);
}

// Renames the temporary file over T's name. A new file never replaces a name that has
// appeared meanwhile; 0 or an errno.
int RenameOver(const std::string& Temp, const SaveTarget& T)
{
#ifdef RENAME_NOREPLACE  // glibc; a C library without it (the browser build's) renames plainly
    if (!T.Exists) {
        if (::renameat2(T.Dir.get(), Temp.c_str(), T.Dir.get(), T.Name.c_str(), RENAME_NOREPLACE) ==
            0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;  // a file system without the flag
    }
#endif
    return ::renameat(T.Dir.get(), Temp.c_str(), T.Dir.get(), T.Name.c_str()) == 0 ? 0 : errno;
}

// Replaces the file T names with a synced new file holding what Produce writes. False,
// with nothing changed and Produce not called, when the replacement cannot keep the old
// file's folder entry or group; the caller then rewrites in place.
bool Replace(const std::string& Path, const SaveTarget& T,
             const std::function<void(ByteSink&)>& Produce)
{
    std::random_device Seed;
    std::mt19937 Rng(Seed());
    std::string Temp;
    int Fd = -1;
    // Listed as soon as it exists, so a signal that ends the program in between finds it.
    std::optional<TerminationSignalsHeld> Held(std::in_place);
    for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt) {
        Temp = TemporaryName(Rng);
        Fd = OpenRetrying(Temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          T.Exists ? 0600 : 0666, T.Dir.get());
        if (Fd < 0 && errno != EEXIST) break;
    }
    if (Fd < 0) {
        const int Err = errno;
        if (T.Exists && (Err == EACCES || Err == EPERM || Err == EROFS)) return false;
        Fail(ErrorKind::FileWrite, Path, Err);
    }
    FdGuard Guard(Fd);
    const TempListing Listed(T.Dir.get(), Temp);
    Held.reset();
    const auto Remove = [&] {
        if (Guard.get() >= 0) Guard.close();
        ::unlinkat(T.Dir.get(), Temp.c_str(), 0);
    };
    const auto Abandon = [&](int Err) {
        Remove();
        Fail(ErrorKind::FileWrite, Path, Err);
    };
    if (T.Exists) {
        struct stat Now {};
        if (::fstat(Fd, &Now) != 0) Abandon(errno);
        if (Now.st_gid != T.St.st_gid && ::fchown(Fd, static_cast<uid_t>(-1), T.St.st_gid) != 0) {
            Remove();
            return false;
        }
        if (::fchmod(Fd, T.St.st_mode & 07777) != 0) Abandon(errno);
    }
    off_t Size = 0;
    try {
        FileSink Sink(Fd, Path);
        Produce(Sink);
        Sink.Flush();
        Size = Sink.size();
    } catch (...) {
        Remove();
        throw;
    }
    if (::fsync(Fd) != 0) Abandon(errno);
    if (const int Err = RenameOver(Temp, T)) {
        // A file bind-mounted over its name cannot be replaced, only rewritten.
        if (Err != EBUSY || !T.Exists) Abandon(Err);
        try {
            RewriteInPlace(Path, T, Size, [&](int To) { return CopyAll(Fd, To, Size); });
        } catch (...) {
            Remove();
            throw;
        }
        Remove();
        return true;
    }
    if (Guard.close() != 0) Fail(ErrorKind::FileWrite, Path, errno);  // the data is synced

    // Make the rename itself durable; the new content is complete either way.
    const int Dir = OpenRetrying(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, T.Dir.get());
    if (Dir >= 0) {
        ::fsync(Dir);
        ::close(Dir);
    }
    return true;
}

// An unlinked file for output on its way to an in-place rewrite: in the target's folder
// Dir where it allows, else in the temporary folder. -1 with errno on failure.
int OpenScratch(int Dir)
{
    const char* Tmp = std::getenv("TMPDIR");
    int Fd = OpenRetrying(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600, Dir);
    const int Err = errno;
    for (const char* Folder : {Tmp != nullptr && Tmp[0] == '/' ? Tmp : "/tmp", "/tmp"}) {
        if (Fd < 0) Fd = OpenRetrying(Folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    if (Fd >= 0) return Fd;
    // a file system without unnamed files: a named one, unlinked at once
    std::string Name = "/tmp/.bcXXXXXX";
    Fd = ::mkostemp(Name.data(), O_CLOEXEC);
    if (Fd < 0) {
        errno = Err;
        return -1;
    }
    ::unlink(Name.c_str());
    return Fd;
}

}  // namespace

void RemoveTemporaryFiles() noexcept
{
    for (PendingTemp& Slot : Pending) {
        if (Slot.State.load() == 2) ::unlinkat(Slot.Dir, Slot.Name, 0);
    }
}

RefuseLinks::RefuseLinks()
{
    ++LinksRefused;
}

RefuseLinks::~RefuseLinks()
{
    --LinksRefused;
}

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
    // Waits for a save in progress to finish, then reads on: a lock held by a stuck
    // program never hangs the reader.
    LockBounded(Fd, LOCK_SH);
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
    if (T.Method == SaveMethod::Replace &&
        Replace(Path, T, [&](ByteSink& Sink) { Sink.Write(Bytes.data(), Bytes.size()); }))
        return;
    RewriteInPlace(Path, T, static_cast<off_t>(Bytes.size()),
                   [&](int Fd) { return WriteAllAt(Fd, Bytes, 0); });
}

void SaveFileStreamed(const std::string& Path, const std::function<void(ByteSink&)>& Produce)
{
    const SaveTarget T = PlanSave(Path);
    if (T.Method == SaveMethod::Replace && Replace(Path, T, Produce)) return;
    // The file keeps its old content while the new one is produced, which may take long.
    const int Scratch = OpenScratch(T.Dir.get());
    if (Scratch < 0) Fail(ErrorKind::FileWrite, Path, errno);
    FdGuard Guard(Scratch);
    FileSink Sink(Scratch, Path);
    Produce(Sink);
    Sink.Flush();
    const off_t Size = Sink.size();
    RewriteInPlace(Path, T, Size, [&](int Fd) { return CopyAll(Scratch, Fd, Size); });
}

}  // namespace blinkcheck
