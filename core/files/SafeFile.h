#pragma once
// Whole-file reads and whole-file saves that never leave a target worse off than a
// plain write would.

#include <cstddef>
#include <string>
#include <string_view>

namespace blinkcheck {

// Reads the whole file at Path. Throws FileError naming the file when it is
// missing, unreadable, not a regular file (a folder, a pipe, a device), or larger
// than MaxSize bytes. Waits briefly for a save in progress (SaveFile's lock), so
// it sees one whole version of the file.
std::string ReadFileBytes(const std::string& Path, std::size_t MaxSize);

// How SaveFile writes a target.
enum class SaveMethod {
    Replace,  // a new file beside it, synced, renamed over it: always whole
    InPlace,  // the same file rewritten under a lock, its space reserved first
};

// Decides how a save to Path would be written, without writing anything. Symbolic
// links are followed to their end (a dangling one names the file to create). A
// missing file, or a regular one with one link, owned by us, in a folder we may
// write, is replaced; any other existing regular file is rewritten in place, so its
// owner, links and folder stay as they are. Throws FileError naming Path for a
// target that must not be written: a folder, a device, a pipe or a socket (Problem
// says which), a file without write bits (ReadOnly, even for root), one we may not
// write (System, EACCES).
SaveMethod ChooseSaveMethod(const std::string& Path);

// Saves Bytes to Path by the method ChooseSaveMethod picks. Replaced, Path holds
// either the old content or the new one at every moment, and the file keeps its
// permission bits. Rewritten in place, the new size is reserved before a byte
// changes, so a full disk fails with the old content whole; an advisory lock
// (flock) keeps concurrent saves and ReadFileBytes from seeing a mix. On failure
// nothing is left behind and FileError names Path and the reason.
void SaveFile(const std::string& Path, std::string_view Bytes);

// True when a file exists at Path and is marked read-only: it has no write
// permission bit at all, or we may not write it. Root is no exception, so that
// chmod a-w protects a file whoever runs the program.
bool IsMarkedReadOnly(const std::string& Path);

}  // namespace blinkcheck
