#pragma once

// The list file as Save writes it: code page 932, every line followed by
// CR LF; or, for a UTF-8 list, UTF-8 without a byte order mark, every line
// followed by LF. The file is replaced only once its new content is complete.

#include "listing/EntryStore.h"
#include "listing/ListFormat.h"

#include <QString>

namespace quillrow::app {

class ListDocument;

// Writes the document's lines in its encoding. Empty on success, else the
// message naming the file and the cause.
QString SaveTextFile(const QString& path, const ListDocument& document);

// The entries of a list in a data format (CSV, JSON Lines, HTML), replaced
// only once complete. Empty on success, else the message naming the file.
QString SaveEntriesFile(const QString& path, const listing::EntryStore& entries,
                        const listing::FormatOptions& format);

} // namespace quillrow::app
