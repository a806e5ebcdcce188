#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillrow::platform {

// The mount points a user means by "a volume", read from the text of
// /proc/self/mountinfo: kernel, runtime and container-image file systems are
// left out, "/" comes first (also when the text does not name it), the rest
// follow in the order the text lists them, each once. Octal escapes in mount
// points (\040 for a space) are decoded.
std::vector<std::string> UserVolumes(std::string_view mountInfo);

// The same, read from /proc/self/mountinfo; just "/" when that cannot be read.
std::vector<std::string> MountedUserVolumes();

} // namespace quillrow::platform
