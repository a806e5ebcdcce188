#include "report/PRCustomLabel.h"

#include "pdf/PdfExceptions.h"

namespace quillrow::report {

namespace {

struct FaceNames {
    const char* Family;
    // The Latin faces join the style with a hyphen, the Japanese ones with a comma.
    const char* Separator;
    // The regular, bold and italic styles of Times have names of their own.
    const char* Regular;
};

constexpr FaceNames kFaces[] = {
    {"FixedWidth", "-", "FixedWidth"}, {"Arial", "-", "Arial"},   {"Times", "-", "Times-Roman"},
    {"Gothic", ",", "Gothic"},         {"Mincyo", ",", "Mincyo"}, {"PGothic", ",", "PGothic"},
    {"PMincyo", ",", "PMincyo"},
};

} // namespace

std::string TPRCustomLabel::PdfFontName() const
{
    const FaceNames& face = kFaces[fontName_];
    if (!fontBold_ && !fontItalic_)
        return face.Regular;
    const char* style = fontBold_ ? (fontItalic_ ? "BoldItalic" : "Bold") : "Italic";
    return std::string(face.Family) + face.Separator + style;
}

void TPRCustomLabel::SetFontColor(std::int32_t value)
{
    if (value > 0x0FFFFFFF)
        throw pdf::EPdfInvalidValue("the color you selected is not allowed.");
    Store(fontColor_, value);
}

// Sizes up to 0 are ignored, as other layout settings out of range are; a
// size the canvas cannot print is refused here rather than half-way through
// printing a page.
void TPRCustomLabel::SetFontSize(float value)
{
    if (value > kMaxFontSize)
        throw pdf::EPdfInvalidValue("SetFontSize --invalid font size (at most 300).");
    if (value > 0)
        Store(fontSize_, value);
}

void TPRCustomLabel::SetCharSpace(float value)
{
    if (!(value >= -30 && value <= 300))
        throw pdf::EPdfInvalidValue("SetCharSpace --invalid char space (-30 to 300).");
    Store(charSpace_, value);
}

void TPRCustomLabel::SetWordSpace(float value)
{
    if (value >= 0)
        Store(wordSpace_, value);
}

} // namespace quillrow::report
