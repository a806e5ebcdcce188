/*
 * Turns a saved list on disk into a snapshot: the bytes are mapped or read in blocks, then passed
 * to the first reader whose format check accepts them. They travel as HeldBytes, a view paired
 * with its owner, so a text list can go on pointing into them after the file is closed. Failures
 * to open, read or recognise a list surface as ListReadError with the path in front.
 */
#include "compare/ListFile.h"

#include "compare/CsvListReader.h"
#include "compare/JsonListReader.h"
#include "compare/TextListReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::compare {
namespace {

// The error comes in by value, so building the message cannot overwrite errno before strerror sees
// it.
[[noreturn]] void Fail(const std::string& path, int error)
{
    throw ListReadError(path + ": " + std::strerror(error));
}

// Closes the descriptor however reading ends.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY))
    {
        // Throwing here leaves the object unconstructed, so the destructor never closes a
        // descriptor of -1.
        if (fd_ < 0)
            Fail(path, errno);
    }
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// A regular file mapped whole: read where it lies, without a copy, and
// unmapped when the last snapshot pointing into it is gone.
class MappedFile {
public:
    MappedFile(void* address, std::size_t size) : address_(address), size_(size) {}
    ~MappedFile() { ::munmap(address_, size_); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    std::string_view Bytes() const { return {static_cast<const char*>(address_), size_}; }

private:
    void* address_;
    std::size_t size_;
};

HeldBytes ReadStream(const std::string& path, int fd)
{
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any data did, so the read is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail(path, errno);
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return HoldString(std::move(bytes));
}

HeldBytes ReadWhole(const std::string& path)
{
    const OpenFile file(path);
    struct stat info {};
    if (::fstat(file.Fd(), &info) != 0)
        Fail(path, errno);
    // Refused before the first read, because a terminal would wait for input and an endless device
    // would never reach end of file.
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode))
        throw ListReadError(path + ": not a list file but a device");
    // A pipe, or a file that cannot be mapped, is read in blocks.
    if (!S_ISREG(info.st_mode) || info.st_size == 0)
        return ReadStream(path, file.Fd());
    // Size 0 has already gone to ReadStream: mmap rejects a zero length, and files under /proc
    // report 0 yet hold text.
    const auto size = static_cast<std::size_t>(info.st_size);
    // Every page is read: mapped at once, rather than a fault at a time.
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Fd(), 0);
    if (address == MAP_FAILED)
        return ReadStream(path, file.Fd());
    auto mapped = std::make_shared<const MappedFile>(address, size);
    // The mapping outlasts the descriptor closed on return; from here the shared pointer alone
    // keeps the view valid.
    const std::string_view view = mapped->Bytes();
    return {view, std::move(mapped)};
}

} // namespace

ListSnapshot ReadListBytes(const HeldBytes& held, const std::string& source,
                           const listing::ListingOptions& layout)
{
    const std::string_view bytes = held.Bytes;
    if (bytes.empty())
        throw ListReadError(source + ": the file is empty");
    if (LooksLikeTextList(bytes))
        return ReadTextList(held, source, layout);
    // The JSON and CSV readers get the view without its owner, so their snapshots cannot keep
    // these bytes alive.
    if (LooksLikeJsonList(bytes))
        return ReadJsonList(bytes, source);
    if (LooksLikeCsvList(bytes))
        return ReadCsvList(bytes, source);
    throw ListReadError(source + ": not a directory list (neither a text list, CSV nor JSON "
                                 "Lines made by Quillrow)");
}

ListSnapshot ReadListBytes(std::string_view bytes, const std::string& source,
                           const listing::ListingOptions& layout)
{
    // The caller's bytes may go before the snapshot does, hence a copy with its own owner.
    return ReadListBytes(HoldCopy(bytes), source, layout);
}

ListSnapshot ReadListFile(const std::string& path, const listing::ListingOptions& layout)
{
    return ReadListBytes(ReadWhole(path), path, layout);
}

ListPair ReadListFiles(const std::string& oldPath, const std::string& newPath,
                       const listing::ListingOptions& layout)
{
    auto newList = std::async(std::launch::async,
                              [&newPath, &layout] { return ReadListFile(newPath, layout); });
    // Should the old list fail, the future's end waits for the new one.
    ListSnapshot oldList = ReadListFile(oldPath, layout);
    // get() rethrows the new list's error, and is reached only once the old list has been read.
    return {std::move(oldList), newList.get()};
}

} // namespace quillrow::compare
