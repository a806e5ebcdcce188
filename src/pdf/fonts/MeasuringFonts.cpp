/*
 * Creates fonts on first request and keeps them, finding earlier ones by a linear search on their
 * names.
 */
#include "pdf/fonts/MeasuringFonts.h"

#include "pdf/PdfExceptions.h"
#include "pdf/PdfXref.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFontRegistry.h"

#include <string>

namespace quillrow::pdf {

MeasuringFonts::MeasuringFonts() : objects_(std::make_unique<TPdfXref>()) {}

MeasuringFonts::~MeasuringFonts() = default;

const TPdfFont& MeasuringFonts::Font(std::string_view name)
{
    for (const auto& font : fonts_)
        if (font->Name() == name)
            return *font;
    const PdfFontClass fontClass = LookUp(name);
    if (fontClass == nullptr)
        throw EPdfError("CreateFont --InvalidFontName:" + std::string(name));
    // Each font is held by pointer, so references returned earlier stay valid when the vector
    // grows.
    fonts_.push_back(fontClass(*objects_, name));
    return *fonts_.back();
}

} // namespace quillrow::pdf
