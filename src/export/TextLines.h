#pragma once

// Text files loaded for export: the whole file as the text view loads it
// (UTF-8 converted to code page 932, anything else taken as code page 932
// bytes), cut into lines at CR LF, CR or LF.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::exporter {

// The largest text file that is loaded: far beyond any text a person reads,
// small enough that its export fits in memory.
inline constexpr std::int64_t kMaxTextFileBytes = std::int64_t{256} << 20;

// The lines of a text; a line end at the very end adds no empty line, so an
// empty text has no lines. Every other byte, NUL included, is kept.
std::vector<std::string> SplitTextLines(std::string_view text);

// The lines of a text held as the text itself and where every 64th line
// starts, so that even a file of millions of empty lines costs little more
// than its bytes. A line is found by reading on from the start of its block;
// Reader reads lines in order at the cost of each line alone.
class TextFileLines {
public:
    explicit TextFileLines(std::string text);

    std::size_t size() const { return count_; }
    std::string_view operator[](std::size_t index) const;

    // Gives each line from where the one before it ended; an index out of
    // that order is looked up as operator[] does. For one reader at a time.
    class Reader {
    public:
        explicit Reader(const TextFileLines& lines) : lines_(lines) {}
        std::string_view Line(std::size_t index);

    private:
        const TextFileLines& lines_;
        std::size_t next_ = 0;      // the index read next in order
        std::size_t nextStart_ = 0; // and where that line starts
    };

private:
    static constexpr std::size_t kBlockLines = 64;

    struct Found {
        std::string_view Line;
        std::size_t Next = 0; // where the line after it starts
    };
    // The line starting at byte `start`, a line end not included.
    Found LineAt(std::size_t start) const;
    std::size_t StartOf(std::size_t index) const;

    std::string text_;
    std::size_t count_ = 0;
    std::vector<std::uint32_t> blockStarts_; // start of lines 0, 64, 128 ...
};

// A text file that could not be read: the file name and the cause.
class ETextFileError : public std::runtime_error {
public:
    // cause: the reason in words; strerror(errorNumber) when empty.
    ETextFileError(const std::string& fileName, int errorNumber, const std::string& cause = {});
    int ErrorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// Reads the file named by fileName (native bytes): a regular file, or a pipe
// read to its end, of at most kMaxTextFileBytes. Throws ETextFileError, also
// when memory runs out.
TextFileLines LoadTextFile(const std::string& fileName);

// The same, as one string per line (for the text view).
std::vector<std::string> LoadTextFileLines(const std::string& fileName);

// As LoadTextFile and LoadTextFileLines, for a UTF-8 list: UTF-8 kept as it
// is (a BOM dropped), any other file converted from code page 932.
TextFileLines LoadTextFileUtf8(const std::string& fileName);
std::vector<std::string> LoadTextFileLinesUtf8(const std::string& fileName);

} // namespace quillrow::exporter
