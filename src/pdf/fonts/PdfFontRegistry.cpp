#include "pdf/fonts/PdfFontRegistry.h"

#include <vector>

#include "pdf/fonts/PdfFonts.h"
#include "pdf/fonts/PdfJpFonts.h"

namespace quillrow::pdf {

std::span<const TPdfFontRegistration> RegisteredFonts()
{
    static const std::vector<TPdfFontRegistration> kAll = [] {
        std::vector<TPdfFontRegistration> all;
        for (const auto& group : {StandardFontRegistrations(), JpFontRegistrations()})
            all.insert(all.end(), group.begin(), group.end());
        return all;
    }();
    return kAll;
}

TPdfFontClass LookUp(std::string_view name)
{
    for (const TPdfFontRegistration& font : RegisteredFonts())
        if (font.Name == name)
            return font.FontClass;
    return nullptr;
}

} // namespace quillrow::pdf
