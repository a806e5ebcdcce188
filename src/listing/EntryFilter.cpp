/*
 * Decides which entries a list takes, in steps that go from cheap to costly. The constructor turns
 * the extension option into wildcard patterns and notes the start folder's device. A file is
 * tested by name with FileNamePasses and, where ChecksFacts says so, by size and date with
 * FactsPass; a subfolder goes through FolderPasses. Any, Summary and Description report the same
 * options as text. The options are held by reference, so they must outlive the filter.
 */
#include "listing/EntryFilter.h"

#include "platform/CodePage.h"
#include "platform/Wildcard.h"

#include <algorithm>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace quillrow::listing {
namespace {

// An empty pattern list matches nothing, so a caller for whom "no patterns" means "take all" has
// to test for that first. The view is copied because fnmatch needs a terminated string. With flags
// 0 a leading dot is not special: "*" matches ".profile" too.
bool MatchesAny(const std::vector<std::string>& patterns, std::string_view nativeName)
{
    const std::string name(nativeName);
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
        return ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
    });
}

// Local time; the text stays "?" when the time has no local form.
std::string DateText(std::time_t time)
{
    std::tm local{};
    char text[32] = "?";
    if (::localtime_r(&time, &local) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between)
{
    std::string joined;
    for (const std::string& part : parts) {
        // The separator depends on the text so far, not on the position: "a", "", "b" with ";"
        // give "a;;b", but an empty first part leaves no separator behind.
        if (!joined.empty())
            joined.append(between);
        joined.append(part);
    }
    return joined;
}

} // namespace

EntryFilter::EntryFilter(const ListingOptions& options, std::string_view startFolder)
    : options_(options)
{
    if (options.FilterByExtension) {
        // The choice made here also decides which name FileNamePasses compares, so patterns and
        // names are in the same encoding.
        byCharacters_ = !options.ExtensionText.empty();
        const std::string& extensions = byCharacters_ ? options.ExtensionText : options.Extension;
        std::size_t from = 0;
        for (;;) {
            // "txt;md" gives "*.txt" (from 0, semicolon 3) and then "*.md" (from 4, no semicolon).
            // In the last round the count is huge and substr cuts it at the end of the text. At
            // least one pattern results, even from an empty text.
            const std::size_t semicolon = extensions.find(';', from);
            // An empty extension, "*.", takes the names without a dot.
            extensionPatterns_.push_back("*." + extensions.substr(from, semicolon - from));
            if (semicolon == std::string::npos)
                break;
            from = semicolon + 1;
        }
    }
    struct stat start {};
    // stat follows links, so a start folder that is a link gives the device of its target.
    if (options.OneFileSystem && ::stat(std::string(startFolder).c_str(), &start) == 0)
        startDevice_ = start.st_dev;
}

bool EntryFilter::FileNamePasses(std::string_view nativeName, std::string_view cp932Name) const
{
    // One matching extension is enough. No patterns means the extension filter is off, not that
    // nothing matches.
    if (!extensionPatterns_.empty() &&
        std::none_of(extensionPatterns_.begin(), extensionPatterns_.end(),
                     [&](const std::string& p) {
                         return byCharacters_ ? platform::Utf8WildcardMatch(p, nativeName)
                                              : platform::WildcardMatch(p, cp932Name);
                     }))
        return false;
    if (!options_.ListHidden && nativeName.starts_with('.'))
        return false;
    if (!options_.NamePatterns.empty() && !MatchesAny(options_.NamePatterns, nativeName))
        return false;
    // Exclusion comes last and wins over a matching name pattern; an empty exclude list rejects
    // nothing.
    return !MatchesAny(options_.ExcludeNamePatterns, nativeName);
}

bool EntryFilter::ChecksFacts() const
{
    return options_.MinSize || options_.MaxSize || options_.NewerThan || options_.OlderThan;
}

bool EntryFilter::FactsPass(const platform::FileFacts& facts) const
{
    // Both size limits are inclusive: with a minimum and a maximum of 100, a file of exactly 100
    // bytes passes.
    if (options_.MinSize && facts.Size < *options_.MinSize)
        return false;
    if (options_.MaxSize && facts.Size > *options_.MaxSize)
        return false;
    // A file whose date cannot be read is in no date range.
    if ((options_.NewerThan || options_.OlderThan) && !facts.HasDate)
        return false;
    // The date range includes its start and leaves out its end: from 100 to 200, the times 100 and
    // 199 pass and 200 does not. Adjoining ranges therefore never take a file twice.
    if (options_.NewerThan && facts.Modified < *options_.NewerThan)
        return false;
    return !(options_.OlderThan && facts.Modified >= *options_.OlderThan);
}

bool EntryFilter::FolderPasses(int folderFd, std::string_view nativeName,
                               std::string_view nativePath) const
{
    if (!options_.ListHidden && nativeName.starts_with('.'))
        return false;
    // Paths are compared byte for byte, so an excluded path must be spelled as the walk spells it;
    // "/a/b/" does not exclude "/a/b".
    if (std::find(options_.ExcludedPaths.begin(), options_.ExcludedPaths.end(), nativePath) !=
        options_.ExcludedPaths.end())
        return false;
    // Last, as it alone costs a system call. The name is looked up relative to folderFd and a link
    // is not followed. A folder whose facts cannot be read is left out.
    if (options_.OneFileSystem) {
        struct stat folder {};
        const std::string name(nativeName);
        if (::fstatat(folderFd, name.c_str(), &folder, AT_SYMLINK_NOFOLLOW) != 0 ||
            folder.st_dev != startDevice_)
            return false;
    }
    return true;
}

bool EntryFilter::Any() const
{
    // A single extension does not count: "txt" makes one pattern and gives false, "txt;md" makes
    // two and gives true. Summary names the extension in both cases.
    return extensionPatterns_.size() > 1 || !options_.NamePatterns.empty() ||
           !options_.ExcludeNamePatterns.empty() || ChecksFacts() || !options_.ListHidden ||
           !options_.ExcludedPaths.empty() || options_.OneFileSystem;
}

std::string EntryFilter::Description() const
{
    // "フィルタ： " and the filters, each as its option names it.
    return platform::Utf8ToCp932("フィルタ： " + Summary());
}

std::string EntryFilter::Summary() const
{
    // The parts come in a fixed order, whatever order the options were given in. Lists inside a
    // part are joined with ";", the parts themselves with ", ".
    std::vector<std::string> parts;
    if (options_.FilterByExtension)
        parts.push_back("ext " + platform::Cp932ToUtf8(options_.Extension));
    if (!options_.NamePatterns.empty())
        parts.push_back("name " + Joined(options_.NamePatterns, ";"));
    if (!options_.ExcludeNamePatterns.empty())
        parts.push_back("exclude-name " + Joined(options_.ExcludeNamePatterns, ";"));
    if (options_.MinSize)
        parts.push_back("min-size " + std::to_string(*options_.MinSize));
    if (options_.MaxSize)
        parts.push_back("max-size " + std::to_string(*options_.MaxSize));
    if (options_.NewerThan)
        parts.push_back("newer " + DateText(*options_.NewerThan));
    if (options_.OlderThan)
        parts.push_back("older " + DateText(*options_.OlderThan));
    if (!options_.ListHidden)
        parts.push_back("no-hidden");
    if (!options_.ExcludedPaths.empty())
        parts.push_back("exclude " + Joined(options_.ExcludedPaths, ";"));
    if (options_.OneFileSystem)
        parts.push_back("one-file-system");
    return Joined(parts, ", ");
}

} // namespace quillrow::listing
