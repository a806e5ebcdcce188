#pragma once

// The digest of a file's content, for the list's checksum column: SHA-256
// from OpenSSL's libcrypto, XXH3-128 from libxxhash.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillrow::listing {

enum class ChecksumKind { None = 0, Sha256, Xxh128 };

// "sha256", "xxh128"; nothing for another word.
std::optional<ChecksumKind> ParseChecksumKind(std::string_view word);
std::string_view ChecksumName(ChecksumKind kind);

// The digest in lower-case hex (as sha256sum and xxhsum -H2 print it) of the
// file name in folderFd (links followed); nothing when the file cannot be
// opened or read, or is not a regular file.
std::optional<std::string> FileChecksum(int folderFd, const char* name, ChecksumKind kind);

// The same, calling onRead(bytes) after each block read; when it gives false
// the file is left unfinished and the result is nothing.
using ChecksumReadHook = std::function<bool(std::size_t bytes)>;
std::optional<std::string> FileChecksum(int folderFd, const char* name, ChecksumKind kind,
                                        const ChecksumReadHook& onRead);

} // namespace quillrow::listing
