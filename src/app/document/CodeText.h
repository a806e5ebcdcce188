#pragma once

// The window boundary of the engine's texts: code page 932 bytes on the
// engine's side, QString on the windows' side.

#include "listing/ListingOptions.h"

#include <QString>
#include <string>
#include <string_view>

namespace quillrow::app {

// A byte that does not decode becomes U+FFFD.
QString FromCp932(std::string_view cp932);
// A character without a code page 932 form becomes '?'.
std::string ToCp932(const QString& text);

// Lines of a list in its encoding: code page 932, or UTF-8 (an invalid byte
// becomes U+FFFD).
QString FromListText(std::string_view text, listing::ListEncoding encoding);
std::string ToListText(const QString& text, listing::ListEncoding encoding);

// A native path or name (the file system's bytes) as the windows show it:
// the code page 932 text that the list shows for it.
QString NativeToDisplay(std::string_view native);

// How many characters of a file's text have no code page 932 form, when the
// text is taken as UTF-8 (a BOM, or valid UTF-8 with a non-ASCII byte);
// 0 for any other text.
std::size_t CharactersWithoutCp932Form(std::string_view fileBytes);

// An error message for a message box: UTF-8 when it is valid UTF-8 (the
// system's messages with native paths), else code page 932 (the engine's).
QString MessageText(std::string_view message);

} // namespace quillrow::app
