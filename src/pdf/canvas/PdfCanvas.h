#pragma once

// The canvas writes the content stream of a document's current page: text
// objects, text position, text state, font selection and fill colour. It also
// measures text in the current font and lays text out line by line in a
// rectangle.

#include "pdf/PdfObjects.h"
#include "pdf/PdfRectangle.h"
#include "pdf/canvas/PdfCanvasAttribute.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace quillrow::pdf {

class TPdfDoc;

class TPdfCanvas {
public:
    // The document owns the canvas; the canvas only refers back to it.
    explicit TPdfCanvas(TPdfDoc& document);
    virtual ~TPdfCanvas();
    TPdfCanvas(const TPdfCanvas&) = delete;
    TPdfCanvas& operator=(const TPdfCanvas&) = delete;

    // Page handling.
    TPdfDictionary& GetPage() const;
    void AttachPage(TPdfDictionary& page);
    void DetachPage();
    void SetMediaWidth(std::int32_t value);
    void SetMediaHeight(std::int32_t value);

    // Text state and content operators.
    void SelectFont(std::string_view name, float size);
    void SetCharSpacing(float value);
    void SetWordSpacing(float value);
    void SetTextLeading(float value);
    void SetFillColor(std::int32_t color);
    void BeginTextObject();
    void EndTextObject();
    void MoveTextPosition(float x, float y);
    void NextTextLine();
    void ShowTextString(std::string_view text);
    void WriteFontOperator(std::string_view fontOperand, float size);
    void WriteContent(std::string_view text);

    // Images. Draws an image into the rectangle of the given lower-left
    // corner and size: lists it in the page's "XObject" resources as "Im"
    // and its object number, and writes "q", "cm", "Do", "Q". The first form
    // registers the image with the document and returns it, so that it can be
    // drawn again (on this or a later page) by the second form, which takes
    // only images registered with this document (else EPdfInvalidValue).
    TPdfImage& DrawImage(std::unique_ptr<TPdfImage> image, float x, float y, float width,
                         float height);
    void DrawImage(const TPdfImage& image, float x, float y, float width, float height);

    // Measuring and layout.
    float MeasureWidth(std::string_view text) const;
    int CountFittingChars(std::string_view text, float width) const;
    static std::string_view TakeWord(std::string_view text, int& position);
    void WrapTextInRect(TPdfRectangle rect, std::string_view text, bool wordWrap);
    void ShowFittingText(std::string_view line, float width);

    TPdfDoc& Document() const { return document_; }
    TPdfCanvasAttribute& TextState() { return *textState_; }
    const TPdfCanvasAttribute& TextState() const { return *textState_; }
    TPdfDictionary* CurrentPage() const { return currentPage_; }
    TPdfStream* ContentStream() const { return contentStream_; }
    bool MeasureOnly() const { return measureOnly_; }
    // Set by a document that only measures text: operators change the state
    // and the page resources but write nothing.
    void SetMeasureOnly(bool value) { measureOnly_ = value; }

private:
    void SetMediaBoxEntry(std::size_t index, std::int32_t value);

    TPdfStream* contentStream_ = nullptr;
    TPdfDictionary* currentPage_ = nullptr;
    TPdfDoc& document_;
    std::unique_ptr<TPdfCanvasAttribute> textState_;
    bool measureOnly_ = false;
};

} // namespace quillrow::pdf
