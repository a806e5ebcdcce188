#pragma once

// Folder paths as the folder tree shows them: absolute, components joined by
// a single '/', no trailing '/' except on the root "/" itself.

#include <string>
#include <string_view>

namespace quillrow::platform {

// Makes a path absolute without touching the file system: a relative path is
// joined to cwd; ".", ".." and repeated '/' are removed; links are not resolved.
std::string AbsolutePath(std::string_view path, std::string_view cwd);

// The path with one trailing '/' removed, if it has one ("/" gives "").
std::string_view TrimOneSeparator(std::string_view path);

// The path of a folder's child: the parent without its trailing '/', a '/',
// and the name; so a child of "/" is "/name".
std::string ChildPath(std::string_view parent, std::string_view name);

// The current working folder; throws std::system_error when it is gone.
std::string CurrentFolder();

} // namespace quillrow::platform
