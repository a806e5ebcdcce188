#pragma once

// Where a list format puts its bytes: standard output, a file, a buffer.

#include <string_view>

namespace quillrow::listing {

class ByteOutput {
public:
    virtual ~ByteOutput() = default;
    // Throws on a failed write, naming the destination.
    virtual void Write(std::string_view bytes) = 0;
};

} // namespace quillrow::listing
