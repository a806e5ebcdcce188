/*
 * Computes a file's digest as lower-case hex. FileChecksum opens the file, makes sure it is a
 * regular one and passes the descriptor to Sha256 or Xxh128; both let ReadAll feed them the
 * content block by block and end in Hex. Every failure along the way, and a hook that says stop,
 * comes out as an empty optional, so a caller cannot tell the reasons apart.
 */
#include "listing/FileChecksum.h"

#include "platform/RetryOnInterrupt.h"

#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

namespace quillrow::listing {
namespace {

// 262144 bytes, the most that one read takes and one hook call reports.
constexpr std::size_t kReadBytes = std::size_t{1} << 18;

// Owns the descriptor and closes it on every way out of FileChecksum. Not copyable, since two
// owners would close the same number twice. A negative fd, from a failed open, is left alone.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

std::string Hex(const unsigned char* bytes, std::size_t length)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (std::size_t i = 0; i < length; ++i) {
        // High half first: 0xAF gives "af".
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 15]);
    }
    return hex;
}

// Feeds the whole file to update(data, length); false on a read error.
template <typename Update> bool ReadAll(int fd, const ChecksumReadHook& onRead, Update update)
{
    // One buffer per thread, allocated at first use and kept for later files, so threads can hash
    // at the same time.
    thread_local std::vector<unsigned char> buffer(kReadBytes);
    for (;;) {
        const ssize_t n =
            platform::RetryOnInterrupt([&] { return ::read(fd, buffer.data(), buffer.size()); });
        if (n < 0)
            return false;
        // Only a read of 0 bytes is the end; a short read just goes round again. An empty file
        // therefore succeeds without a call of update or onRead.
        if (n == 0)
            return true;
        update(buffer.data(), static_cast<std::size_t>(n));
        // The block is already in the digest when the hook runs. An empty hook is skipped.
        if (onRead && !onRead(static_cast<std::size_t>(n)))
            return false;
    }
}

std::optional<std::string> Sha256(int fd, const ChecksumReadHook& onRead)
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    // update returns nothing to ReadAll, so an error is remembered here and looked at after the
    // last block.
    bool failed = false;
    if (!ReadAll(fd, onRead,
                 [&](const unsigned char* data, std::size_t length) {
                     failed |= EVP_DigestUpdate(context.get(), data, length) != 1;
                 }) ||
        failed)
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return std::nullopt;
    // 32 bytes make 64 hex digits; EntryStore tells SHA-256 from the other kind by that length.
    return Hex(digest, length);
}

std::optional<std::string> Xxh128(int fd, const ChecksumReadHook& onRead)
{
    const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(),
                                                                         XXH3_freeState);
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK)
        return std::nullopt;
    if (!ReadAll(fd, onRead, [&](const unsigned char* data, std::size_t length) {
            XXH3_128bits_update(state.get(), data, length);
        }))
        return std::nullopt;
    XXH128_canonical_t canonical;
    // The canonical form has a fixed byte order, so the text is the same on machines of either
    // endianness. Its 16 bytes make 32 hex digits.
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state.get()));
    return Hex(canonical.digest, sizeof canonical.digest);
}

} // namespace

std::optional<ChecksumKind> ParseChecksumKind(std::string_view word)
{
    // Only all lower or all upper case is taken; "Sha256" gives nothing.
    if (word == "sha256" || word == "SHA256")
        return ChecksumKind::Sha256;
    if (word == "xxh128" || word == "XXH128")
        return ChecksumKind::Xxh128;
    return std::nullopt;
}

std::string_view ChecksumName(ChecksumKind kind)
{
    switch (kind) {
    case ChecksumKind::Sha256: return "sha256";
    case ChecksumKind::Xxh128: return "xxh128";
    case ChecksumKind::None: break;
    }
    return "";
}

std::optional<std::string> FileChecksum(int folderFd, const char* name, ChecksumKind kind)
{
    // nullptr becomes an empty hook, which ReadAll does not call.
    return FileChecksum(folderFd, name, kind, nullptr);
}

std::optional<std::string> FileChecksum(int folderFd, const char* name, ChecksumKind kind,
                                        const ChecksumReadHook& onRead)
{
    // Non-blocking, so that a FIFO or a device that slipped in never waits.
    const OpenFile file(::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    // The check is made on the open descriptor, not on the name, so it holds for the very file
    // that is read.
    if (file.Fd() < 0 || ::fstat(file.Fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    ::posix_fadvise(file.Fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // Any kind but Sha256 is hashed as XXH3-128, None included, so callers that want no checksum
    // must not call this.
    return kind == ChecksumKind::Sha256 ? Sha256(file.Fd(), onRead) : Xxh128(file.Fd(), onRead);
}

} // namespace quillrow::listing
