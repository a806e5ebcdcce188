#pragma once

// Conversion between the engine's texts (code page 932 byte strings) and the
// encodings found outside it: UTF-8 file names and files, UTF-16 for PDF text.

#include <string>
#include <string_view>

namespace quillrow::platform {

// UTF-8 to code page 932. A character without a code page 932 form, and every
// byte that is not part of valid UTF-8, becomes '?'.
std::string Utf8ToCp932(std::string_view utf8);

// A file name's native bytes to the code page 932 text shown in the list:
// as Utf8ToCp932, and a CR or LF byte becomes '?' so that a name stays one line.
std::string NameToCp932(std::string_view nativeName);

// A file name's native bytes as a UTF-8 list shows them: valid UTF-8 as it
// is, each byte that is not part of valid UTF-8 as U+FFFD, and a CR or LF
// byte as '?' so that a name stays one line.
std::string NameToUtf8(std::string_view nativeName);

// Code page 932 to UTF-8; a byte that does not decode becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// Code page 932 to UTF-16 code units; a byte that does not decode becomes U+FFFD.
std::u16string Cp932ToUtf16(std::string_view cp932);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Whole-file text as loaded: a UTF-8 BOM, or valid UTF-8 holding a non-ASCII
// byte, means UTF-8 (BOM dropped, converted to code page 932); anything else
// is taken as code page 932 bytes unchanged.
std::string FileTextToCp932(std::string_view fileBytes);

// Whole-file text for a UTF-8 list: a UTF-8 BOM is dropped and valid UTF-8
// kept as it is; anything else is taken as code page 932 and converted.
std::string FileTextToUtf8(std::string_view fileBytes);

} // namespace quillrow::platform
