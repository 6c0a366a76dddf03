#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <cstddef>
#include <string>
#include <string_view>

namespace blinkcheck {

// Reads the whole file at Path. Throws FileError naming the file when it is
// missing, unreadable, not a regular file (a folder, a pipe, a device), or larger
// than MaxSize bytes.
std::string ReadFileBytes(const std::string& Path, std::size_t MaxSize);

// Replaces (or creates) the file at Path with Bytes so that Path always holds
// either the old content or the complete new one: writes a temporary file in the
// same folder, syncs it and renames it over Path. An existing file keeps its
// permission bits; a symbolic link at Path keeps pointing to the file it names,
// which is the one replaced. An existing file marked read-only (IsMarkedReadOnly)
// is refused, even for root. On failure the temporary file is removed, the old
// file is untouched, and FileError names the file and the reason.
void WriteFileAtomically(const std::string& Path, std::string_view Bytes);

// True when a file exists at Path and is marked read-only: it has no write
// permission bit at all, or we may not write it. Root is no exception, so that
// chmod a-w protects a file whoever runs the program.
bool IsMarkedReadOnly(const std::string& Path);

// Overwrites the existing file at Path in place (truncate and write), for a
// writable file in a folder where no new file can be created. Not crash-safe.
// Throws FileError naming the file and the reason.
void OverwriteFile(const std::string& Path, std::string_view Bytes);

}  // namespace blinkcheck
