#pragma once

// The window boundary of the engine's texts: code page 932 bytes on the
// engine's side, QString on the windows' side.

#include "listing/ListingOptions.h"

#include <QString>
#include <exception>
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

// An error's message for a message box, converted here and nowhere else.
// The PDF writer's and the report's errors carry code page 932 text (with a
// file error's cause in words after it); every other error's message is
// UTF-8, where a native name that is not UTF-8 is shown as the list shows it.
QString ErrorText(const std::exception& error);

} // namespace quillrow::app
