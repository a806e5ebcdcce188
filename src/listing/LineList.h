#pragma once

// An ordered list of texts kept in a few large blocks: a list of millions of
// lines costs one allocation per block instead of one per line, and growing
// it never copies what it already holds (a single buffer of a few hundred
// megabytes would be copied whole at every doubling, stalling the walk for
// tens of milliseconds and holding twice the memory while it does).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::listing {

class LineList {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }

    std::string_view operator[](std::size_t index) const
    {
        const LineEnd end = ends_[index];
        const bool startsBlock = index == 0 || ends_[index - 1].Block != end.Block;
        const std::uint32_t begin = startsBlock ? 0 : ends_[index - 1].Offset;
        return std::string_view(blocks_[end.Block]).substr(begin, end.Offset - begin);
    }

    void Append(std::string_view line)
    {
        Pending().append(line);
        Commit();
    }

    // Building a line in place: append its bytes to Pending(), then Commit().
    // A line is never split across blocks: a new block is begun only while
    // nothing is pending.
    std::string& Pending()
    {
        if (blocks_.empty() || (!HasPendingBytes() && blocks_.back().size() >= kBlockBytes)) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlockBytes + kBlockBytes / 8);
        }
        return blocks_.back();
    }

    void Commit()
    {
        Pending();
        ends_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1),
                         static_cast<std::uint32_t>(blocks_.back().size())});
    }

    // Empties the list, keeping its first block for the next folder.
    void clear()
    {
        if (blocks_.size() > 1)
            blocks_.resize(1);
        if (!blocks_.empty())
            blocks_.front().clear();
        ends_.clear();
    }

    // Frees the memory too.
    void Release()
    {
        std::vector<std::string>().swap(blocks_);
        std::vector<LineEnd>().swap(ends_);
    }

private:
    static constexpr std::size_t kBlockBytes = std::size_t{4} << 20;

    struct LineEnd {
        std::uint32_t Block;
        std::uint32_t Offset; // one past the line's last byte in its block
    };

    bool HasPendingBytes() const
    {
        const std::size_t committed =
            !ends_.empty() && ends_.back().Block + 1 == blocks_.size() ? ends_.back().Offset : 0;
        return blocks_.back().size() > committed;
    }

    std::vector<std::string> blocks_;
    std::vector<LineEnd> ends_;
};

} // namespace quillrow::listing
