#include "pdf/fonts/PdfFontRegistry.h"

#include <array>

#include "pdf/fonts/PdfFonts.h"
#include "pdf/fonts/PdfJpFonts.h"

namespace quillrow::pdf {

namespace {

std::array<TPdfFontRegistration, 28> CollectRegistrations()
{
    std::array<TPdfFontRegistration, 28> all{};
    auto out = all.begin();
    for (const TPdfFontRegistration& font : StandardFontRegistrations())
        *out++ = font;
    for (const TPdfFontRegistration& font : JpFontRegistrations())
        *out++ = font;
    return all;
}

} // namespace

std::span<const TPdfFontRegistration> RegisteredFonts()
{
    static const std::array<TPdfFontRegistration, 28> kAll = CollectRegistrations();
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
