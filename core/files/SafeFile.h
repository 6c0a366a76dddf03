#pragma once
// Whole-file reads and whole-file saves that never leave a target worse off than a
// plain write would.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "ByteSink.h"

namespace blinkcheck {

// Reads the whole file at path. Throws FileError naming the file when it is
// missing, unreadable, not a regular file (a folder, a pipe, a device), or larger
// than maxSize bytes. Waits briefly for a save in progress (SaveFile's lock), so
// it sees one whole version of the file.
std::string ReadFileBytes(const std::string& path, std::size_t maxSize);

// How SaveFile writes a target.
enum class SaveMethod {
    Replace,  // a new file beside it, synced, renamed over it: always whole
    InPlace,  // the same file rewritten under a lock, its space reserved first
};

// Decides how a save to path would be written, without writing anything. Symbolic
// links are followed to their end (a dangling one names the file to create), as the
// kernel's protected_symlinks allows: in a shared folder (sticky and world-writable,
// as /tmp) a link that belongs to neither us nor the folder's owner is refused
// (ForeignLink), and a file there of such a user is never written (ForeignFile). A
// missing file, or a regular one with one link, owned by us, in a folder we may
// write, is replaced; any other existing regular file is rewritten in place, so its
// owner, links and folder stay as they are. Throws FileError naming path for a
// target that must not be written: a folder, a device, a pipe or a socket (Problem
// says which), a file without write bits (ReadOnly, even for root), one we may not
// write (System, EACCES).
SaveMethod ChooseSaveMethod(const std::string& path);

// Saves Bytes to path by the method ChooseSaveMethod picks. Replaced, path holds
// either the old content or the new one at every moment, and the file keeps its
// permission bits. Rewritten in place, the new size is reserved before a byte
// changes, so a full disk fails with the old content whole; an advisory lock
// (flock) keeps concurrent saves and ReadFileBytes from seeing a mix; one held by
// another program for over about two seconds fails the save (Locked). A bind-mounted
// file, which cannot be renamed over, is rewritten in place. On failure nothing is
// left behind and FileError names path and the reason.
void SaveFile(const std::string& path, std::string_view bytes);

// Saves what Produce writes to its sink, with SaveFile's guarantees, holding no more
// than a small buffer in memory: the output goes to a temporary file as it comes (for
// an in-place rewrite an unlinked one, copied in afterwards under the lock and the
// reservation). When Produce throws (a failure, a cancel), nothing is left behind, the
// target is untouched, and the exception goes on to the caller.
void SaveFileStreamed(const std::string& path, const std::function<void(ByteSink&)>& produce);

// Removes the temporary files of the saves in progress, so that a program ended by a
// signal leaves none behind. Async-signal-safe: for a handler that then calls _exit.
void RemoveTemporaryFiles() noexcept;

// While one lives, saves on this thread refuse a symbolic link at the path they are
// given (FileProblem::Link) instead of following it: for names in a folder the program
// fills itself, where a link can only have been planted.
class RefuseLinks {
public:
    RefuseLinks();
    ~RefuseLinks();
    RefuseLinks(const RefuseLinks&) = delete;
    RefuseLinks& operator=(const RefuseLinks&) = delete;
};

// True when a file exists at path and is marked read-only: it has no write
// permission bit at all, or we may not write it. Root is no exception, so that
// chmod a-w protects a file whoever runs the program.
bool IsMarkedReadOnly(const std::string& path);

}  // namespace blinkcheck
