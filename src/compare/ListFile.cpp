#include "compare/ListFile.h"

#include "compare/CsvListReader.h"
#include "compare/JsonListReader.h"
#include "compare/TextListReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::compare {
namespace {

[[noreturn]] void Fail(const std::string& path, int error)
{
    throw ListReadError(path + ": " + std::strerror(error));
}

std::string ReadWhole(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        Fail(path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ||
        S_ISSOCK(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode))
            throw ListReadError(path + ": not a list file but a device");
        Fail(path, error);
    }
    std::string bytes;
    if (S_ISREG(info.st_mode))
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            Fail(path, error);
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

} // namespace

ListSnapshot ReadListBytes(std::string_view bytes, const std::string& source,
                           const listing::ListingOptions& layout)
{
    if (bytes.empty())
        throw ListReadError(source + ": the file is empty");
    if (LooksLikeTextList(bytes))
        return ReadTextList(bytes, source, layout);
    if (LooksLikeJsonList(bytes))
        return ReadJsonList(bytes, source);
    if (LooksLikeCsvList(bytes))
        return ReadCsvList(bytes, source);
    throw ListReadError(source + ": not a directory list (neither a text list, CSV nor JSON "
                                 "Lines made by Quillrow)");
}

ListSnapshot ReadListFile(const std::string& path, const listing::ListingOptions& layout)
{
    return ReadListBytes(ReadWhole(path), path, layout);
}

} // namespace quillrow::compare
