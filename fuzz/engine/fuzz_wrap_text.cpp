// Text laid into random rectangles with random fonts and spacings: no crash,
// no read past the text, one well-formed text object starting at the first
// baseline, every string shown a piece of the text, in order, and a refused
// rectangle leaves the page as it was.

#include "ContentCheck.h"
#include "FuzzInput.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfExceptions.h"
#include "pdf/PdfText.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/fonts/PdfFontRegistry.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace quillrow::pdf;
using quillrow::fuzz::Fail;

namespace {

// Mostly page-sized values; now and then any float at all.
float Coordinate(quillrow::fuzz::FuzzInput& in, bool& wild)
{
    if (in.Pick(16) == 0) {
        wild = true;
        return in.Raw<float>();
    }
    return static_cast<float>(in.Raw<std::int16_t>()) / 16;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quillrow::fuzz::FuzzInput in(data, size);
    const auto fonts = RegisteredFonts();
    const std::string font(
        fonts[static_cast<std::size_t>(in.Pick(static_cast<int>(fonts.size())))].Name);
    const float fontSize = static_cast<float>(in.Raw<std::uint16_t>() % 3001) / 10;
    const float charSpace = static_cast<float>(in.Raw<std::uint16_t>() % 3301) / 10 - 30;
    const float wordSpace = static_cast<float>(in.Raw<std::uint16_t>()) / 64;
    const float leading = static_cast<float>(in.Raw<std::uint16_t>() % 3001) / 10;
    const auto scaling = static_cast<std::uint16_t>(10 + in.Raw<std::uint16_t>() % 291);
    bool wild = false;
    TPdfRectangle rect{};
    rect.Left = Coordinate(in, wild);
    rect.Top = Coordinate(in, wild);
    rect.Right = Coordinate(in, wild);
    rect.Bottom = Coordinate(in, wild);
    const bool wordWrap = in.Byte() & 1;
    // The text in a buffer of exactly its size.
    const std::string_view rest = in.Rest();
    const auto buffer = std::make_unique<char[]>(rest.size() + 1);
    std::memcpy(buffer.get(), rest.data(), rest.size());
    const std::string_view text(buffer.get(), rest.size());

    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    TPdfCanvas& canvas = doc.GetCanvas();
    canvas.SelectFont(font, fontSize);
    canvas.SetCharSpacing(charSpace);
    canvas.SetWordSpacing(wordSpace);
    canvas.SetTextLeading(leading);
    canvas.TextState().SetHorizontalScaling(scaling);
    const std::size_t before = canvas.ContentStream()->Stream().Data().size();
    try {
        canvas.WrapTextInRect(rect, text, wordWrap);
    } catch (const EPdfInvalidValue&) {
        // A coordinate that is not a finite number cannot be written.
        if (!wild)
            Fail("a page-sized rectangle was refused");
        if (canvas.ContentStream()->Stream().Data().size() != before)
            Fail("a refused rectangle left bytes in the page");
        return 0;
    }
    const std::string content = canvas.ContentStream()->Stream().Data().substr(before);
    const bool strict = !wild || (std::fabs(rect.Left) < 1e9f && std::fabs(rect.Top) < 1e9f);
    std::size_t cursor = 0;
    for (const std::string& piece : quillrow::fuzz::ShownLines(content, strict)) {
        const std::size_t at = text.find(piece, cursor);
        if (at == std::string_view::npos)
            Fail("a shown string is not the next piece of the text");
        cursor = at + piece.size();
    }
    if (strict) {
        const auto y0 = static_cast<float>(rect.Top - canvas.TextState().FontSize() * 0.85);
        if (!content.starts_with("BT\n" + FormatReal(rect.Left) + " " + FormatReal(y0) + " Td\n"))
            Fail("the text object does not start at the rectangle's first baseline");
    }
    return 0;
}
