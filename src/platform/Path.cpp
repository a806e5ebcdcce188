/*
 * Works on path text alone, except for CurrentFolder, which asks the system. AbsolutePath cuts the
 * path into components and builds it anew, while ChildPath relies on TrimOneSeparator so that the
 * root does not produce a double slash.
 */
#include "platform/Path.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quillrow::platform {

std::string AbsolutePath(std::string_view path, std::string_view cwd)
{
    std::string joined;
    if (path.empty() || path.front() != '/') {
        joined.assign(cwd);
        joined.push_back('/');
    }
    joined.append(path);

    // The parts are views into joined, which must stay unchanged until out is built.
    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        // A ".." above the root is dropped: "/a/../../b" gives "/b".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty())
        return "/";
    std::string out;
    for (const auto part : parts) {
        out.push_back('/');
        out.append(part);
    }
    return out;
}

std::string_view TrimOneSeparator(std::string_view path)
{
    if (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

std::string ChildPath(std::string_view parent, std::string_view name)
{
    const std::string_view base = TrimOneSeparator(parent);
    std::string out;
    out.reserve(base.size() + 1 + name.size());
    out.append(base);
    out.push_back('/');
    out.append(name);
    return out;
}

std::string CurrentFolder()
{
    std::vector<char> buffer(4096);
    // ERANGE means that the buffer is too small, so it doubles and the call is repeated; another
    // error ends the loop by throwing.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            throw std::system_error(errno, std::generic_category(), "current folder");
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

} // namespace quillrow::platform
