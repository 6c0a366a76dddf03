#pragma once
// The command-line compiler: lists the pattern titles of a file or compiles one pattern
// to text for a person, JSON for scripts or a C array for firmware.

#include <cstdio>

#include "ExitCodes.h"

namespace blinkcheck {

// Runs the command line argv[1..argc-1]; results go to Out, messages to err, "-" reads in.
// Returns one of CliExit.
int RunCli(int argc, const char* const* argv, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace blinkcheck
