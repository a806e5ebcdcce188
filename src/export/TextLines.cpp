#include "export/TextLines.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::exporter {

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

ETextFileError::ETextFileError(const std::string& fileName, int errorNumber)
    : std::runtime_error(fileName + ": " + std::strerror(errorNumber)),
      errorNumber_(errorNumber)
{
}

namespace {

std::string ReadWholeFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw ETextFileError(fileName, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw ETextFileError(fileName, EISDIR);
    }
    std::string bytes;
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            throw ETextFileError(fileName, error);
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::vector<std::string> LoadTextFileLines(const std::string& fileName)
{
    return SplitTextLines(platform::FileTextToCp932(ReadWholeFile(fileName)));
}

std::vector<std::string> LoadTextFileLinesUtf8(const std::string& fileName)
{
    return SplitTextLines(platform::FileTextToUtf8(ReadWholeFile(fileName)));
}

} // namespace quillrow::exporter
