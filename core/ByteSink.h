#pragma once
// Where an encoder writes its output, a piece at a time.

#include <cstddef>

namespace blinkcheck {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Appends Size bytes at data. Throws on failure (FileError for a write error).
    virtual void Write(const void* data, std::size_t size) = 0;
};

}  // namespace blinkcheck
