#pragma once

// Helpers shared by the font tests.

#include "PdfTestSupport.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfXref.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfFontRegistry.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::pdf::test {

inline std::string Raw(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// Creates fonts the way a document does: through the registry, with the
// resource name "F" + the number of fonts made before.
class FontMaker {
public:
    TPdfFont& Make(std::string_view name)
    {
        const PdfFontClass fontClass = LookUp(name);
        if (fontClass == nullptr)
            throw std::runtime_error("not registered: " + std::string(name));
        fonts.push_back(fontClass(xref, name));
        fonts.back()->Data()->AddNameItem("Name", "F" + std::to_string(fonts.size() - 1));
        return *fonts.back();
    }

    // The value bytes of the registered object with that number.
    std::string ObjectBytes(std::int32_t number) { return ValueBytes(*xref.GetObject(number)); }

    // The widths of all bytes of a text, asked position by position.
    static std::vector<int> WidthsAt(const TPdfFont& font, std::string_view text)
    {
        std::vector<int> widths;
        for (std::size_t i = 1; i <= text.size(); ++i)
            widths.push_back(font.CharWidthAt(text, static_cast<int>(i)));
        return widths;
    }

    // The widths of all bytes of a text, in one pass.
    static std::vector<int> WidthsOf(const TPdfFont& font, std::string_view text)
    {
        std::vector<int> widths(text.size(), -1);
        font.CharWidths(text, widths);
        return widths;
    }

    TPdfXref xref;
    std::vector<std::unique_ptr<TPdfFont>> fonts;
};

} // namespace quillrow::pdf::test
