#pragma once

// Which files and folders a list takes, by the options' filters: the
// extensions, name patterns, size and date ranges, hidden names, folders
// left out by path and other file systems. Applied by the walk, so every
// format of the list holds the same entries.

#include "listing/ListingOptions.h"
#include "platform/Directory.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace quillrow::listing {

class EntryFilter {
public:
    // startFolder: the native start folder (its device bounds the walk with
    // OneFileSystem).
    EntryFilter(const ListingOptions& options, std::string_view startFolder);

    // By name alone, before the file's facts are read; cp932Name is the
    // name's code page 932 text (extensions match on it, as before).
    bool FileNamePasses(std::string_view nativeName, std::string_view cp932Name) const;
    // Whether the facts matter at all.
    bool ChecksFacts() const;
    bool FactsPass(const platform::FileFacts& facts) const;
    // A subfolder found in folderFd: whether it is walked.
    bool FolderPasses(int folderFd, std::string_view nativeName, std::string_view nativePath) const;

    // Whether any filter beyond the seed's is in force, and a line saying
    // which (code page 932), for the list's header.
    bool Any() const;
    std::string Description() const;
    // The filters alone, in UTF-8: "ext txt;md, min-size 10485760".
    std::string Summary() const;

private:
    const ListingOptions& options_;
    std::vector<std::string> extensionPatterns_;
    bool byCharacters_ = false; // the patterns are UTF-8, matched with the native names
    dev_t startDevice_ = 0;
};

} // namespace quillrow::listing
