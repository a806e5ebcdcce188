#include "cli/VerifyCommand.h"

#include "listing/FileChecksum.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <set>
#include <sys/stat.h>

namespace quillrow::cli {
namespace {

using Json = nlohmann::json;

struct ListedFile {
    std::string Path; // native bytes
    std::int64_t Size = 0;
    std::optional<std::string> Digest; // nothing: unreadable when listed
};

struct ReadList {
    std::string Start;
    listing::ChecksumKind Kind = listing::ChecksumKind::None;
    std::vector<ListedFile> Files;
};

std::string Unbase64(const std::string& text)
{
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    const int length = ::EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                         reinterpret_cast<const unsigned char*>(text.data()),
                                         static_cast<int>(text.size()));
    if (length < 0)
        throw std::runtime_error("bad base64");
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it)
        ++padding;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

// The raw path of an object: path_b64 where there is one.
std::string PathOf(const Json& object)
{
    if (object.contains("path_b64"))
        return Unbase64(object.at("path_b64").get<std::string>());
    return object.at("path").get<std::string>();
}

ReadList Read(const std::string& listPath)
{
    std::ifstream in(listPath, std::ios::binary);
    if (!in)
        throw UsageError(listPath + ": " + std::strerror(errno));
    ReadList list;
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        try {
            const Json object = Json::parse(line);
            const std::string kind = object.at("kind").get<std::string>();
            if (kind == "list")
                list.Start = PathOf(object);
            if (kind != "file")
                continue;
            ListedFile file{PathOf(object), object.at("size").get<std::int64_t>(), std::nullopt};
            for (const auto checksum :
                 {listing::ChecksumKind::Sha256, listing::ChecksumKind::Xxh128}) {
                const std::string key(listing::ChecksumName(checksum));
                if (!object.contains(key))
                    continue;
                list.Kind = checksum;
                if (!object.at(key).is_null())
                    file.Digest = object.at(key).get<std::string>();
            }
            list.Files.push_back(std::move(file));
        } catch (const Json::exception& error) {
            throw UsageError(listPath + ": line " + std::to_string(number) +
                             " is not a JSON Lines list entry (" + error.what() + ")");
        }
    }
    if (list.Start.empty())
        throw UsageError(listPath + ": not a list made with --format json");
    if (list.Kind == listing::ChecksumKind::None && !list.Files.empty())
        throw UsageError(listPath + ": the list has no checksums (make it with --checksum)");
    return list;
}

void Report(const char* what, const std::string& path)
{
    std::printf("%s: %s\n", what, path.c_str());
}

} // namespace

ExitStatus RunVerify(const CliOptions& options)
{
    const ReadList list = Read(options.Input);
    std::set<std::string> listed;
    std::size_t changed = 0, missing = 0, added = 0;
    for (const ListedFile& file : list.Files) {
        listed.insert(file.Path);
        struct stat st {};
        if (::lstat(file.Path.c_str(), &st) != 0) {
            Report("missing", file.Path);
            ++missing;
            continue;
        }
        const auto digest = listing::FileChecksum(AT_FDCWD, file.Path.c_str(), list.Kind);
        if (st.st_size != file.Size || digest != file.Digest) {
            Report("changed", file.Path);
            ++changed;
        }
    }
    // Files below the start folder that the list does not hold (folders are
    // not entered through links, as the walk never does).
    namespace fs = std::filesystem;
    std::error_code error;
    fs::recursive_directory_iterator it(list.Start, fs::directory_options::skip_permission_denied,
                                        error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error) && !it->is_symlink(error))
            continue;
        if (!listed.contains(it->path().native())) {
            Report("new", it->path().native());
            ++added;
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%zu files in the list: %zu changed, %zu missing, %zu new\n",
                 list.Files.size(), changed, missing, added);
    return changed + missing + added == 0 ? ExitStatus::Ok : ExitStatus::Error;
}

} // namespace quillrow::cli
