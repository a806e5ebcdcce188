#pragma once

// The list file as Save writes it: code page 932, every line followed by
// CR LF. The file is replaced only once its new content is complete.

#include <QString>
#include <string>
#include <vector>

namespace quillrow::app {

// Empty on success, else the message naming the file and the cause.
QString SaveTextFile(const QString& path, const std::vector<std::string>& lines);

} // namespace quillrow::app
