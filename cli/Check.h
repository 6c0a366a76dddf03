#pragma once
// blinkcheck-cli check: compiles every pattern of each file and reports every failing one
// at once, in the "FILE:LINE: error: MESSAGE" form that editors and CI jump to.

#include <cstdio>
#include <string>
#include <vector>

namespace blinkcheck {

// How check words and weighs the findings beside the compiler's results.
struct CheckWarnings {
    int speed = 300;                // the speed the flashing is measured at (0..1000)
    int afterglow = 50;             // and the afterglow (0..90)
    bool japanese = false;          // warnings in Japanese (--lang ja)
    bool warningsAsErrors = false;  // a warning makes the exit status 1
};

// Checks files ("-" reads in) in order; Format is "text" or "json". Results and each
// pattern's warnings go to Out, unreadable files and the summary ("N patterns, M with
// errors, W warnings") to err. Returns 0 when every pattern compiles, 1 when one has an
// error (or a warning, with warningsAsErrors), 2 when a file cannot be read (the other
// files are still checked) or the output cannot be written.
int RunCheck(const std::vector<std::string>& files, const std::string& format, std::FILE* in,
             std::FILE* out, std::FILE* err, const CheckWarnings& warnings = {});

}  // namespace blinkcheck
