/*
 * Picks the mount points to offer as volumes out of the kernel's mount table. MountedUserVolumes
 * reads the table and hands its text to UserVolumes, which splits each line into fields, decodes
 * the mount point and filters it by file system type and by path. No state is kept between calls.
 */
#include "platform/MountedVolumes.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace quillrow::platform {
namespace {

constexpr std::array<std::string_view, 21> kPseudoFileSystems{
    "proc",      "sysfs",      "cgroup",      "cgroup2",  "devtmpfs",   "devpts", "mqueue",
    "hugetlbfs", "securityfs", "pstore",      "debugfs",  "tracefs",    "bpf",    "configfs",
    "fusectl",   "autofs",     "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",   "squashfs"};

constexpr std::array<std::string_view, 4> kRuntimeTrees{"/proc", "/sys", "/dev", "/run"};

// The fields are views into line, so they hold only as long as its text is unchanged. Runs of
// spaces give no empty fields.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start)
            fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The kernel writes space, tab, newline and backslash in paths as \ooo.
std::string DecodeEscapes(std::string_view field)
{
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it is copied as it stands. For \040 the sum
        // is 0 * 64 + 4 * 8 + 0 = 32, a space.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
            IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
            decoded.push_back(static_cast<char>((field[i + 1] - '0') * 64 +
                                                (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            decoded.push_back(field[i]);
        }
    }
    return decoded;
}

bool IsUnder(std::string_view path, std::string_view tree)
{
    // The character after the prefix must be a separator: "/dev/shm" is under "/dev", but "/devel"
    // is not.
    return path.starts_with(tree) && (path.size() == tree.size() || path[tree.size()] == '/');
}

bool IsUserVolume(const std::string& mountPoint, std::string_view type)
{
    if (std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), type) !=
        kPseudoFileSystems.end())
        return false;
    if (type == "overlay" && mountPoint != "/")
        return false;
    return std::none_of(kRuntimeTrees.begin(), kRuntimeTrees.end(),
                        [&](std::string_view tree) { return IsUnder(mountPoint, tree); });
}

} // namespace

std::vector<std::string> UserVolumes(std::string_view mountInfo)
{
    std::vector<std::string> volumes{"/"};
    std::istringstream lines{std::string(mountInfo)};
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string_view> fields = SplitFields(line);
        // id parent major:minor root mount-point options [optional...] - type source ...
        const auto separator = std::find(fields.begin(), fields.end(), "-");
        // The number of optional fields varies, so the type is found from the "-" rather than by a
        // fixed index. Six fields must come before it; shorter or malformed lines are skipped.
        if (fields.size() < 5 || separator == fields.end() || separator + 1 == fields.end() ||
            separator - fields.begin() < 6)
            continue;
        // Decoded only after the split, as a decoded space would otherwise cut the path in two.
        std::string mountPoint = DecodeEscapes(fields[4]);
        if (mountPoint.empty() || mountPoint.front() != '/' ||
            !IsUserVolume(mountPoint, *(separator + 1)))
            continue;
        // The list already starts with "/", so the root's own line adds nothing, nor does a second
        // mount on the same point.
        if (std::find(volumes.begin(), volumes.end(), mountPoint) == volumes.end())
            volumes.push_back(std::move(mountPoint));
    }
    return volumes;
}

std::vector<std::string> MountedUserVolumes()
{
    std::ifstream file("/proc/self/mountinfo", std::ios::binary);
    if (!file)
        return {"/"};
    std::ostringstream text;
    text << file.rdbuf();
    return UserVolumes(text.str());
}

} // namespace quillrow::platform
