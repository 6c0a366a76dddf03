#pragma once
// The command line's wording of the core's errors, in English: one function per kind of
// error, and no sentence about an error assembled anywhere else.

#include <string>

#include "Errors.h"

namespace blinkcheck {

// The English message for Info, without the file name prefix of a pattern error:
// "line N: <what went wrong>: \"<line text>\"" for errors in a pattern, "\"<file>\": ..."
// for file errors.
std::string ErrorMessage(const ErrorInfo& Info);

}  // namespace blinkcheck
