#pragma once

// The exceptions the PDF writer raises. Every message begins with the name of
// the failing operation, a space and two hyphens ("AddObject --wrong object type.").

#include <stdexcept>
#include <string>

namespace quillrow::pdf {

// The plain base: carries the message text. Raised itself for failures that
// are neither a rejected value nor an operation in the wrong state.
class EPdfError : public std::runtime_error {
public:
    explicit EPdfError(const std::string& message) : std::runtime_error(message) {}
};

// A value handed in was rejected.
class EPdfInvalidValue : public EPdfError {
public:
    using EPdfError::EPdfError;
};

// The operation is not allowed in the current state.
class EPdfInvalidOperation : public EPdfError {
public:
    using EPdfError::EPdfError;
};

} // namespace quillrow::pdf
