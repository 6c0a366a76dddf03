#pragma once
// Errors raised by the core. what() is the text the user sees in the error report, in
// UTF-8, so it always says what went wrong and where (line, file).

#include <stdexcept>
#include <string>

namespace blinkcheck {

// Base of every error the core raises.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a valid integer where one is required
// (the lamp digit of a title, a suffix-"H" literal too large for 32 bits).
class ConvertError : public Error {
public:
    using Error::Error;
};

// A file that cannot be read or written; what() names the file.
class FileError : public Error {
public:
    using Error::Error;
};

}  // namespace blinkcheck
