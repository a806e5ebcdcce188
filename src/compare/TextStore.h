#pragma once

// Where a list's names and fact texts live: the list's own bytes, held
// whole, and copies of texts that had to be made (unquoted, converted) in
// large blocks. Two million names as std::string each would cost an
// allocation and 32 bytes apiece; here they cost their bytes.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::compare {

// Bytes and what keeps them alive (a mapped file, a string).
struct HeldBytes {
    std::string_view Bytes;
    std::shared_ptr<const void> Owner;
};

// A copy of bytes held by the copy.
HeldBytes HoldCopy(std::string_view bytes);
// The string's bytes, held by the string moved in.
HeldBytes HoldString(std::string bytes);

class TextStore {
public:
    TextStore() = default;
    TextStore(TextStore&&) noexcept = default;
    TextStore& operator=(TextStore&&) noexcept = default;
    // Views into a store must not outlive it, so a copy would mislead.
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // A lasting copy of text. Blocks never move, so earlier views stay valid
    // when the store (or the list holding it) is moved.
    std::string_view Keep(std::string_view text);

    // Keeps bytes alive as long as the store, for views into them.
    void Hold(std::shared_ptr<const void> owner);

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::vector<std::shared_ptr<const void>> held_;
};

} // namespace quillrow::compare
