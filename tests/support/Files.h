#pragma once

// Whole-file reads and writes, and text helpers the tests share.

#include <string>
#include <vector>

namespace quillrow::testing {

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// The lines of a text, split at LF.
std::vector<std::string> Lines(const std::string& text);

// The text as one word for the shell, in single quotes.
std::string Quote(const std::string& text);

} // namespace quillrow::testing
