/*
 * Converts list texts by encoding: names start from native bytes, the engine's texts from code
 * page 932, which are copied unchanged unless the list is UTF-8.
 */
#include "listing/ListText.h"

#include "platform/CodePage.h"

namespace quillrow::listing {

std::string ListName(std::string_view nativeName, ListEncoding encoding)
{
    if (encoding == ListEncoding::Utf8)
        return platform::NameToUtf8(nativeName);
    return platform::NameToCp932(nativeName);
}

std::string ListTextOf(std::string_view cp932, ListEncoding encoding)
{
    if (encoding == ListEncoding::Utf8)
        return platform::Cp932ToUtf8(cp932);
    return std::string(cp932);
}

} // namespace quillrow::listing
