#pragma once
// blinkcheck-cli check: compiles every pattern of each file and reports every failing one
// at once, in the "FILE:LINE: error: MESSAGE" form that editors and CI jump to.

#include <cstdio>
#include <string>
#include <vector>

namespace blinkcheck {

// Checks files ("-" reads in) in order; Format is "text" or "json". Results go to Out,
// unreadable files and the summary ("N patterns, M with errors") to err. Returns 0 when
// every pattern compiles, 1 when one has an error, 2 when a file cannot be read (the
// other files are still checked) or the output cannot be written.
int RunCheck(const std::vector<std::string>& files, const std::string& format, std::FILE* in,
             std::FILE* out, std::FILE* err);

}  // namespace blinkcheck
