/*
 * Reads a whole text file into memory, converts it to one encoding and finds its lines. The Load
 * functions go through LoadConverted, where InputFile reads the bytes, a converter from platform
 * turns them into text and TextFileLines indexes that text; the two that give strings then copy
 * the lines out with a Reader. Line ends are judged in LineAt for the indexed text and separately
 * in SplitTextLines, so both must keep the same rule. A failed system call, an unsuitable file or
 * exhausted memory leaves the Load functions as ETextFileError.
 */
#include "export/TextLines.h"

#include "platform/CodePage.h"
#include "platform/RetryOnInterrupt.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::exporter {

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Ends once start reaches the size, so a closing line end adds nothing while an empty line in
    // between is kept: "a\n\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // Without this step "a\r\nb" would give an empty line between "a" and "b".
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

TextFileLines::TextFileLines(std::string text) : text_(std::move(text))
{
    // Offsets fit in 32 bits: a loaded text is far below 4 GiB.
    std::size_t start = 0;
    while (start < text_.size()) {
        if (count_ % kBlockLines == 0)
            blockStarts_.push_back(static_cast<std::uint32_t>(start));
        start = LineAt(start).Next;
        ++count_;
    }
    blockStarts_.shrink_to_fit();
}

TextFileLines::Found TextFileLines::LineAt(std::size_t start) const
{
    // Two scans for one byte each (memchr) instead of find_first_of, which
    // looks each byte up in the set of line ends: most lines end in LF, and
    // a CR can only come before it.
    const char* const from = text_.data() + start;
    const std::size_t left = text_.size() - start;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', left));
    const auto* cr = static_cast<const char*>(
        std::memchr(from, '\r', lf ? static_cast<std::size_t>(lf - from) : left));
    // The search for a CR stopped at the LF, so a CR found here comes first and ends the line.
    const char* const stop = cr ? cr : lf;
    const std::size_t end = stop ? static_cast<std::size_t>(stop - text_.data()) : text_.size();
    // For "ab\r\ncd" read from 0, end is 2 and next is 4. With no line end left, next stays at the
    // text's size, which stops the constructor's loop.
    std::size_t next = end;
    if (next < text_.size())
        next += text_[next] == '\r' && next + 1 < text_.size() && text_[next + 1] == '\n' ? 2 : 1;
    return {std::string_view(text_).substr(start, end - start), next};
}

std::size_t TextFileLines::StartOf(std::size_t index) const
{
    std::size_t start = blockStarts_[index / kBlockLines];
    for (std::size_t skip = index % kBlockLines; skip > 0; --skip)
        start = LineAt(start).Next;
    return start;
}

// The view points into text_, so it must not outlive this object.
std::string_view TextFileLines::operator[](std::size_t index) const
{
    return LineAt(StartOf(index)).Line;
}

std::string_view TextFileLines::Reader::Line(std::size_t index)
{
    // An index out of order costs one StartOf; reading then goes on in order from the new place.
    const std::size_t start = index == next_ ? nextStart_ : lines_.StartOf(index);
    const Found found = lines_.LineAt(start);
    next_ = index + 1;
    nextStart_ = found.Next;
    return found.Line;
}

ETextFileError::ETextFileError(const std::string& fileName, int errorNumber,
                               const std::string& cause)
    : std::runtime_error(fileName + ": " + (cause.empty() ? std::strerror(errorNumber) : cause)),
      errorNumber_(errorNumber)
{
}

namespace {

const std::string kTooLarge =
    "larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MiB, the limit for a text file";

// Owns the descriptor; copying is barred because two destructors would close the same number.
class InputFile {
public:
    explicit InputFile(const std::string& fileName) : name_(fileName)
    {
        // A FIFO is opened as cat opens it: waiting for a writer.
        fd_ = ::open(fileName.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        // When a constructor throws, its destructor does not run, so close is not called on -1.
        if (fd_ < 0)
            throw ETextFileError(name_, errno);
    }
    ~InputFile() { ::close(fd_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::string ReadAll()
    {
        // Asked of the open descriptor, not the name, so the checks and the reads concern the same
        // file even if the name is replaced meanwhile.
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            throw ETextFileError(name_, errno);
        if (S_ISDIR(st.st_mode))
            throw ETextFileError(name_, EISDIR);
        // Devices never end (/dev/zero) or act when read; sockets are not files.
        if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
            throw ETextFileError(name_, EINVAL, "not a regular file or a pipe");
        // Refuses an oversized file before reading any of it; a pipe's length is not known here,
        // so the loop checks the running total as well.
        if (st.st_size > kMaxTextFileBytes)
            throw ETextFileError(name_, EFBIG, kTooLarge);
        std::string bytes;
        if (S_ISREG(st.st_mode))
            bytes.reserve(static_cast<std::size_t>(st.st_size));
        char chunk[1 << 16];
        for (;;) {
            const ssize_t n =
                platform::RetryOnInterrupt([&] { return ::read(fd_, chunk, sizeof chunk); });
            if (n == 0)
                return bytes;
            if (n < 0)
                throw ETextFileError(name_, errno);
            // A file that grows while it is read, or a pipe that never ends.
            if (static_cast<std::int64_t>(bytes.size()) + n > kMaxTextFileBytes)
                throw ETextFileError(name_, EFBIG, kTooLarge);
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    std::string name_;
    int fd_ = -1;
};

} // namespace

namespace {

TextFileLines LoadConverted(const std::string& fileName,
                            std::string (*convert)(std::string_view fileBytes))
{
    try {
        InputFile file(fileName);
        // The raw bytes are a temporary, freed after this statement and before the line index is
        // built.
        std::string text = convert(file.ReadAll());
        return TextFileLines(std::move(text));
    } catch (const std::bad_alloc&) {
        throw ETextFileError(fileName, ENOMEM);
    }
}

std::vector<std::string> LinesOf(const std::string& fileName, const TextFileLines& lines)
{
    // LoadConverted has already turned its own memory failures into ETextFileError; this covers
    // the copies, one string object per line.
    try {
        std::vector<std::string> result;
        result.reserve(lines.size());
        TextFileLines::Reader reader(lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            result.emplace_back(reader.Line(i));
        return result;
    } catch (const std::bad_alloc&) {
        throw ETextFileError(fileName, ENOMEM);
    }
}

} // namespace

TextFileLines LoadTextFile(const std::string& fileName)
{
    return LoadConverted(fileName, platform::FileTextToCp932);
}

TextFileLines LoadTextFileUtf8(const std::string& fileName)
{
    return LoadConverted(fileName, platform::FileTextToUtf8);
}

std::vector<std::string> LoadTextFileLines(const std::string& fileName)
{
    return LinesOf(fileName, LoadTextFile(fileName));
}

std::vector<std::string> LoadTextFileLinesUtf8(const std::string& fileName)
{
    return LinesOf(fileName, LoadTextFileUtf8(fileName));
}

} // namespace quillrow::exporter
