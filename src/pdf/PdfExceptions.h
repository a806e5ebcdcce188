#pragma once

// The exceptions the PDF writer raises. Every message begins with the name of
// the failing operation, a space and two hyphens ("AddObject --wrong object type.").

#include <stdexcept>
#include <string>

namespace quillrow::pdf {

// The plain base: carries the message text. Raised itself for failures that
// are neither a rejected value nor an operation in the wrong state.
//
// what() is the message as the writer keeps it, in code page 932 (a file
// name or a title in it may hold Japanese). A program that prints or shows
// it should take Utf8Message(), or PrintableMessage for any exception.
class EPdfError : public std::runtime_error {
public:
    explicit EPdfError(const std::string& message) : std::runtime_error(message) {}
    // The message as UTF-8 text, with any further detail the error carries
    // (the system's cause of a file error, say).
    virtual std::string Utf8Message() const;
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

// The message of any exception as UTF-8 text: Utf8Message() of the writer's
// errors, what() of the others.
std::string PrintableMessage(const std::exception& error);

} // namespace quillrow::pdf
