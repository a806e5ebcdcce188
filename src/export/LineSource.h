#pragma once

// The lines an export reads, by index, without line ends, in the list's
// encoding.

#include "export/TextLines.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quillrow::exporter {

class LineSource {
public:
    virtual ~LineSource() = default;
    virtual std::size_t Count() const = 0;
    // Stays valid while the lines of the next page are read.
    virtual std::string_view Line(std::size_t index) const = 0;
};

// The lines of a list held in memory.
class VectorLines : public LineSource {
public:
    explicit VectorLines(std::span<const std::string> lines) : lines_(lines) {}
    std::size_t Count() const override { return lines_.size(); }
    std::string_view Line(std::size_t index) const override { return lines_[index]; }

private:
    std::span<const std::string> lines_;
};

// The lines of a loaded text file, fastest when read in order (as the
// exports read them).
class FileLines : public LineSource {
public:
    explicit FileLines(const TextFileLines& lines) : lines_(lines), reader_(lines) {}
    std::size_t Count() const override { return lines_.size(); }
    std::string_view Line(std::size_t index) const override { return reader_.Line(index); }

private:
    const TextFileLines& lines_;
    mutable TextFileLines::Reader reader_; // where the reading in order has got to
};

} // namespace quillrow::exporter
