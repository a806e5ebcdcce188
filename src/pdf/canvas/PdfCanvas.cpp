/*
 * Turns drawing calls into PDF operators appended to the current page's content stream, and
 * mirrors font and spacing in textState_ so that an unchanged setting is not written again.
 * AttachPage has to come first: GetPage throws without a page, while WriteContent silently drops
 * its text when there is no stream. The flags for an open text object or path and the list of
 * saved states record what is still open, and the Require methods test the flags before an
 * operator is written. Fonts and images are entered in the page's resources before the operator
 * that names them.
 */
#include "pdf/canvas/PdfCanvas.h"

#include "pdf/PdfDoc.h"
#include "pdf/PdfExceptions.h"
#include "pdf/PdfText.h"
#include "pdf/PdfXref.h"
#include "pdf/fonts/PdfFont.h"

#include <string>

namespace quillrow::pdf {

TPdfCanvas::TPdfCanvas(TPdfDoc& document)
    : document_(document),
      textState_(std::make_unique<TPdfCanvasAttribute>())
{
}

TPdfCanvas::~TPdfCanvas() = default;

TPdfDictionary& TPdfCanvas::GetPage() const
{
    if (currentPage_ == nullptr)
        throw EPdfInvalidOperation("GetPage --the Page is nil");
    return *currentPage_;
}

void TPdfCanvas::AttachPage(TPdfDictionary& page)
{
    // Whatever the previous page left open is forgotten here without complaint, so CheckPageClosed
    // is of use only before this call.
    currentPage_ = &page;
    ResetOperatorState();
    // If "Contents" is not a stream, the pointer becomes null and later operators for this page
    // are dropped.
    contentStream_ = dynamic_cast<TPdfStream*>(page.ValueByName("Contents"));
    // A new page starts with the PDF default text state; the default font is
    // selected so that the stream and the text state agree from the start.
    textState_->SetFont(nullptr);
    // With the font just cleared, the comparison in SelectFont cannot match, so the new stream
    // gets its own Tf even when the last page also ended in Arial 10.
    SelectFont("Arial", 10);
    // Set directly in the state, not through SetCharSpacing and the like: these are the values a
    // content stream starts with, so no operators are needed.
    textState_->SetCharSpace(0);
    textState_->SetWordSpace(0);
    textState_->SetHorizontalScaling(100);
    textState_->SetLeading(0);
    textAlignment_ = PdfTextAlignment::Left;
}

void TPdfCanvas::DetachPage()
{
    currentPage_ = nullptr;
    contentStream_ = nullptr;
    // Clears the font, so that no measuring state from the old page names one.
    textState_->SetFont(nullptr);
    ResetOperatorState();
}

void TPdfCanvas::ResetOperatorState()
{
    inTextObject_ = false;
    inPath_ = false;
    savedTextStates_.clear();
}

void TPdfCanvas::RequireTextObject(std::string_view operation) const
{
    if (!inTextObject_)
        throw EPdfInvalidOperation(std::string(operation) + " --no text object is open.");
}

void TPdfCanvas::RequireNoTextObject(std::string_view operation) const
{
    if (inTextObject_)
        throw EPdfInvalidOperation(std::string(operation) + " --a text object is open.");
}

// Between building a path and painting it, PDF does not allow text objects or other drawing, so
// callers test this before they write.
void TPdfCanvas::RequireNoPath(std::string_view operation) const
{
    if (inPath_)
        throw EPdfInvalidOperation(std::string(operation) +
                                   " --a path is open; paint it with Stroke or Fill first.");
}

void TPdfCanvas::CheckCanBeginTextObject(std::string_view operation) const
{
    RequireNoTextObject(operation);
    RequireNoPath(operation);
}

void TPdfCanvas::CheckPageClosed(std::string_view operation) const
{
    // Without a page nothing can be open, so the check passes.
    if (currentPage_ == nullptr)
        return;
    if (inTextObject_)
        throw EPdfInvalidOperation(std::string(operation) +
                                   " --a text object is left open on the page.");
    if (inPath_)
        throw EPdfInvalidOperation(std::string(operation) + " --a path is left open on the page.");
    if (!savedTextStates_.empty())
        throw EPdfInvalidOperation(std::string(operation) +
                                   " --a SaveState is left without its RestoreState on the page.");
}

void TPdfCanvas::SetMediaBoxEntry(std::size_t index, std::int32_t value)
{
    TPdfArray* mediaBox = GetPage().PdfArrayByName("MediaBox");
    // A missing array, one that is too short and an entry that is not a number all end in the same
    // exception.
    auto* entry = mediaBox != nullptr && index < mediaBox->ItemCount()
                      ? dynamic_cast<TPdfNumber*>(mediaBox->Items(index))
                      : nullptr;
    if (entry == nullptr)
        throw EPdfInvalidOperation("Can not chenge width of this page..");
    entry->SetValue(value);
}

void TPdfCanvas::SetMediaWidth(std::int32_t value)
{
    // A media box is left, bottom, right, top. Index 2 is the right edge, which equals the width
    // only while the left edge is 0; index 3 is likewise the top edge.
    SetMediaBoxEntry(2, value);
}

void TPdfCanvas::SetMediaHeight(std::int32_t value)
{
    SetMediaBoxEntry(3, value);
}

void TPdfCanvas::SelectFont(std::string_view name, float size)
{
    TPdfDictionary& page = GetPage();
    TPdfFont& font = document_.GetFont(name);
    // Both must match: the same font at another size needs a new Tf.
    if (&font == textState_->Font() && size == textState_->FontSize())
        return;
    const std::string resource = font.Data()->PdfNameByName("Name")->Value();
    TPdfDictionary* fonts = document_.GetPageResource(page, "Font");
    // The font is listed once per page, however often it is selected again.
    if (fonts != nullptr && fonts->ValueByName(resource) == nullptr)
        fonts->AddItem(resource, *font.Data());
    WriteFontOperator("/" + resource, size);
    // The size is checked only now, after the operator: a rejected size leaves
    // the new font current and the old size in place.
    textState_->SetFont(&font);
    textState_->SetFontSize(size);
}

void TPdfCanvas::SetCharSpacing(float value)
{
    if (value == textState_->CharSpace())
        return;
    // The state is set before the operator is written, so if SetCharSpace throws, the stream is
    // unchanged. Word spacing and leading follow the same order.
    textState_->SetCharSpace(value);
    WriteContent(FormatReal(value) + " Tc\n");
}

void TPdfCanvas::SetWordSpacing(float value)
{
    if (value == textState_->WordSpace())
        return;
    textState_->SetWordSpace(value);
    WriteContent(FormatReal(value) + " Tw\n");
}

void TPdfCanvas::SetTextLeading(float value)
{
    if (value == textState_->Leading())
        return;
    textState_->SetLeading(value);
    WriteContent(FormatReal(value) + " TL\n");
}

void TPdfCanvas::SetFillColor(std::int32_t color)
{
    // The colour is not remembered, so each call writes an operator, even for the same colour.
    WriteContent(ColorOperands(color) + " rg\n");
}

void TPdfCanvas::BeginTextObject()
{
    CheckCanBeginTextObject("BeginTextObject");
    WriteContent("BT\n");
    inTextObject_ = true;
}

void TPdfCanvas::EndTextObject()
{
    RequireTextObject("EndTextObject");
    WriteContent("ET\n");
    inTextObject_ = false;
}

void TPdfCanvas::MoveTextPosition(float x, float y)
{
    RequireTextObject("MoveTextPosition");
    // Td counts from the start of the current line, not from the page corner: after BT, "10 700
    // Td" and then "0 -12 Td" start a line at 10, 688.
    WriteContent(FormatReal(x) + " " + FormatReal(y) + " Td\n");
}

void TPdfCanvas::NextTextLine()
{
    RequireTextObject("NextTextLine");
    // Moves down by the leading from SetTextLeading; at the starting leading of 0 the next line
    // would print over this one.
    WriteContent("T*\n");
}

void TPdfCanvas::ShowTextString(std::string_view text)
{
    RequireTextObject("ShowTextString");
    // The bytes 82 A0 are written as <82A0>, while a(b becomes (a\(b). Half-width katakana alone
    // are single bytes and take the literal form.
    if (HasMultiByteChar(text)) {
        WriteContent("<");
        WriteContent(TextToHex(text));
        WriteContent("> Tj\n");
    } else {
        WriteContent("(");
        WriteContent(EscapeText(text));
        WriteContent(") Tj\n");
    }
}

void TPdfCanvas::WriteFontOperator(std::string_view fontOperand, float size)
{
    // fontOperand brings its own slash: "/F1" and 10 give "/F1 10 Tf".
    WriteContent(std::string(fontOperand) + " " + FormatReal(size) + " Tf\n");
}

void TPdfCanvas::WriteContent(std::string_view text)
{
    if (contentStream_ == nullptr)
        return;
    WriteText(text, contentStream_->Stream());
}

namespace {

// The operators that draw an XObject into a rectangle; fails before anything
// is written when a number cannot be written.
std::string XObjectOperators(std::string_view resource, float x, float y, float width, float height)
{
    // An XObject image fills a unit square, which cm stretches and moves: width 200, height 100 at
    // 50, 60 covers x 50 to 250 and y 60 to 160. The q and Q keep that matrix from affecting later
    // operators.
    return "q\n" + FormatReal(width) + " 0 0 " + FormatReal(height) + " " + FormatReal(x) + " " +
           FormatReal(y) + " cm\n/" + std::string(resource) + " Do\nQ\n";
}

// An image without pixels makes readers drop the whole page.
void CheckNotEmpty(const TPdfImage& image)
{
    // A missing entry counts as not positive.
    const auto positive = [&image](std::string_view key) {
        const TPdfNumber* value = image.Attributes().PdfNumberByName(key);
        return value != nullptr && value->Value() > 0;
    };
    if (!positive("Width") || !positive("Height"))
        throw EPdfInvalidValue("DrawImage --image is empty.");
}

} // namespace

TPdfImage& TPdfCanvas::DrawImage(std::unique_ptr<TPdfImage> image, float x, float y, float width,
                                 float height)
{
    // Called only for its exception when no page is attached.
    GetPage();
    RequireNoTextObject("DrawImage");
    RequireNoPath("DrawImage");
    if (image == nullptr)
        throw EPdfInvalidValue("DrawImage --image is null.");
    CheckNotEmpty(*image);
    // A trial run whose result is thrown away: an infinite or NaN number fails here, before the
    // image is registered, since the table has no way to remove an object again.
    XObjectOperators("", x, y, width, height);
    // The table owns the image from here on, so the returned reference stays usable after the
    // moved pointer is gone.
    TPdfImage& registered = document_.GetXref().AddObject(std::move(image));
    DrawImage(registered, x, y, width, height);
    return registered;
}

void TPdfCanvas::DrawImage(const TPdfImage& image, float x, float y, float width, float height)
{
    TPdfDictionary& page = GetPage();
    RequireNoTextObject("DrawImage");
    RequireNoPath("DrawImage");
    // Judged by its address alone: an image of a freed document must not be read.
    if (document_.GetXref().NumberOf(&image) <= 0)
        throw EPdfInvalidValue("DrawImage --image is not an object of this document.");
    CheckNotEmpty(image);
    // Object numbers are unique within the document, so two images cannot share a resource name,
    // and the same image drawn twice on a page is listed once.
    const std::string resource = "Im" + FormatInteger(image.ObjectNumber());
    // Built before the resources are changed, so a number that cannot be written leaves the page
    // as it was.
    const std::string operators = XObjectOperators(resource, x, y, width, height);
    TPdfDictionary* xObjects = document_.GetPageResource(page, "XObject");
    if (xObjects != nullptr && xObjects->ValueByName(resource) == nullptr)
        xObjects->AddItem(resource, image);
    WriteContent(operators);
}

float TPdfCanvas::MeasureWidth(std::string_view text) const
{
    // Uses the mirrored state, so the result follows the latest font, size and spacing set through
    // this canvas.
    return textState_->MeasureWidth(text);
}

int TPdfCanvas::CountFittingChars(std::string_view text, float width) const
{
    return textState_->CountFittingChars(text, width);
}

} // namespace quillrow::pdf
