#pragma once

// An ordered list of texts kept in one buffer: a list of hundreds of thousands
// of lines costs one allocation per growth step instead of one per line.

#include <cstddef>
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
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(bytes_).substr(begin, ends_[index] - begin);
    }

    void Append(std::string_view line)
    {
        bytes_.append(line);
        ends_.push_back(bytes_.size());
    }

    // Building a line in place: append its bytes to Pending(), then Commit().
    std::string& Pending() { return bytes_; }
    void Commit() { ends_.push_back(bytes_.size()); }

    void clear()
    {
        bytes_.clear();
        ends_.clear();
    }

    // Frees the memory too (clear() keeps it for the next folder).
    void Release()
    {
        std::string().swap(bytes_);
        std::vector<std::size_t>().swap(ends_);
    }

    std::size_t ByteCount() const { return bytes_.size(); }

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
};

} // namespace quillrow::listing
