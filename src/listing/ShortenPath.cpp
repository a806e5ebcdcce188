/*
 * Shortens a path by bytes but keeps its last component whole, so the result can still exceed
 * maxLength; without a slash the whole path counts as that component.
 */
#include "listing/ShortenPath.h"

namespace quillrow::listing {

std::string ShortenPath(std::string_view path, std::size_t maxLength)
{
    if (path.size() <= maxLength)
        return std::string(path);
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string out("/.../");
    out.append(last);
    return out;
}

} // namespace quillrow::listing
