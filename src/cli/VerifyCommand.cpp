/*
 * Checks a tree against a saved list in two passes: listed files are compared by size and digest,
 * then the start folder is walked for paths the list does not hold. The first pass fills the set
 * of paths that the second one consults, so it has to run first.
 */
#include "cli/VerifyCommand.h"

#include "cli/VerifyList.h"
#include "listing/FileChecksum.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace quillrow::cli {
namespace {

void Report(const char* what, const std::string& path)
{
    std::printf("%s: %s\n", what, path.c_str());
}

} // namespace

ExitStatus RunVerify(const CliOptions& options)
{
    const VerifyList list = ReadVerifyList(options.Input);
    std::set<std::string> listed;
    std::size_t changed = 0, missing = 0, added = 0;
    for (const VerifyFile& file : list.Files) {
        listed.insert(file.Path);
        struct stat st {};
        // lstat looks at a link itself, so a link whose target is gone is not reported as missing.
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
        // Paths are compared byte for byte, so a listed path has to be spelled as the walk builds
        // it from list.Start.
        if (!listed.contains(it->path().native())) {
            Report("new", it->path().native());
            ++added;
        }
    }
    // Flushed first so that the findings come before the count when both streams go to the same
    // place.
    std::fflush(stdout);
    std::fprintf(stderr, "%zu files in the list: %zu changed, %zu missing, %zu new\n",
                 list.Files.size(), changed, missing, added);
    return changed + missing + added == 0 ? ExitStatus::Ok : ExitStatus::Error;
}

} // namespace quillrow::cli
