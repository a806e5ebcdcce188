/*
 * Stores text so that views into it last: Keep copies into large blocks, Hold retains the owner of
 * outside bytes, and HoldCopy and HoldString pair bytes with their owner.
 */
#include "compare/TextStore.h"

#include <algorithm>
#include <cstring>

namespace quillrow::compare {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

} // namespace

HeldBytes HoldCopy(std::string_view bytes)
{
    return HoldString(std::string(bytes));
}

HeldBytes HoldString(std::string bytes)
{
    auto owner = std::make_shared<const std::string>(std::move(bytes));
    // Taken after the move, since a short string's bytes change address when it is moved.
    const std::string_view view(*owner);
    return {view, std::move(owner)};
}

std::string_view TextStore::Keep(std::string_view text)
{
    if (text.empty())
        return {};
    // The tail of the old block stays unused; a text over 1 MiB gets a block of exactly its size.
    // With both counters at 0, the first text lands here too.
    if (capacity_ - used_ < text.size()) {
        capacity_ = std::max(kBlockSize, text.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(capacity_));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
}

void TextStore::Hold(std::shared_ptr<const void> owner)
{
    held_.push_back(std::move(owner));
}

} // namespace quillrow::compare
