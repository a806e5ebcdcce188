#pragma once

// The canvas writes the content stream of a document's current page: text
// objects, text position, text state, font selection, colours, lines and
// rectangles, and images. It also measures text in the current font and lays
// text out line by line in a rectangle.
//
// Coordinates are PDF units from the page's bottom-left corner, y upwards.
// Colours are 0x00BBGGRR: red in the lowest byte, then green, then blue; zero
// and negative values (the toolkit's system colours) give black.

#include "pdf/PdfObjects.h"
#include "pdf/PdfRectangle.h"
#include "pdf/canvas/PdfCanvasAttribute.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::pdf {

class TPdfDoc;

// "r g b" of a 0x00BBGGRR colour, each component from 0 to 1; black for zero
// and negative values.
std::string ColorOperands(std::int32_t color);

// Where WrapTextInRect places each line between the rectangle's edges.
enum class PdfTextAlignment { Left, Right, Center };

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

    // Operators are checked for their order before anything is written, and
    // refused with EPdfInvalidOperation naming the operation: text operators
    // (Td, T*, Tj, ET) only inside a text object (BeginTextObject ..
    // EndTextObject), which does not nest; paths, images and SaveState /
    // RestoreState only outside one; LineTo only after MoveTo (or another
    // LineTo or Rectangle) has set a current point; Stroke and Fill only
    // with a path to paint. A new page (and saving the document) is refused
    // while the current page has a text object or a path open or a
    // SaveState without its RestoreState (CheckPageClosed).

    // Text state and content operators.
    void SelectFont(std::string_view name, float size);
    void SetCharSpacing(float value);
    void SetWordSpacing(float value);
    void SetTextLeading(float value);
    // Colour for filled shapes and text (rg).
    void SetFillColor(std::int32_t color);
    void BeginTextObject();
    void EndTextObject();
    void MoveTextPosition(float x, float y);
    void NextTextLine();
    void ShowTextString(std::string_view text);
    void WriteFontOperator(std::string_view fontOperand, float size);
    void WriteContent(std::string_view text);

    // Lines and rectangles: a path is built with MoveTo, LineTo and Rectangle
    // and painted with Stroke or Fill, in the current line width and stroke
    // or fill colour. Outside a text object only.
    void MoveTo(float x, float y);                               // m
    void LineTo(float x, float y);                               // l
    void Rectangle(float x, float y, float width, float height); // re: lower-left corner and size
    void Stroke();                                               // S
    void Fill();                                                 // f
    // Line width in PDF units (w); EPdfInvalidValue below 0. 0 is the
    // thinnest line the device can draw.
    void SetLineWidth(float width);
    // Colour for stroked lines (RG), in the format of SetFillColor.
    void SetStrokeColor(std::int32_t color);
    // Saves (q) and restores (Q) the graphics state: line width, colours, and
    // the text state (font, spacing, leading), which TextState() follows.
    // Pairs nest; RestoreState without a SaveState is refused. Outside a text
    // object and a path only.
    void SaveState();
    void RestoreState();

    bool InTextObject() const { return inTextObject_; }
    bool InPath() const { return inPath_; }
    int SavedStates() const { return static_cast<int>(savedTextStates_.size()); }
    // Refuses, naming operation, when the page has a text object or a path
    // open or a SaveState not yet restored.
    void CheckPageClosed(std::string_view operation) const;
    // Refuses, naming operation, inside a text object or a path: for those
    // who write a whole text object of their own through WriteContent.
    void CheckCanBeginTextObject(std::string_view operation) const;

    // Images. Draws an image into the rectangle of the given lower-left
    // corner and size: lists it in the page's "XObject" resources as "Im"
    // and its object number, and writes "q", "cm", "Do", "Q". The first form
    // registers the image with the document and returns it, so that it can be
    // drawn again (on this or a later page) by the second form, which takes
    // only images registered with this document (else EPdfInvalidValue).
    TPdfImage& DrawImage(std::unique_ptr<TPdfImage> image, float x, float y, float width,
                         float height);
    void DrawImage(const TPdfImage& image, float x, float y, float width, float height);

    // Measuring and layout, in the current font at the current size and
    // spacing: the face TextState().Face() (see PdfTextFace.h), which
    // measures without writing anything.
    float MeasureWidth(std::string_view text) const;
    int CountFittingChars(std::string_view text, float width) const;
    static std::string_view TakeWord(std::string_view text, int& position);
    void WrapTextInRect(TPdfRectangle rect, std::string_view text, bool wordWrap);
    void ShowFittingText(std::string_view line, float width);
    // For a word (a run that the line-start and line-end rules glue
    // together) too wide for a whole line: the length of its longest head
    // that fits width and ends next to a Japanese character, where a line
    // may break as a last resort; 0 when there is none, as in a Latin word.
    std::size_t RunBreak(std::string_view word, float width) const;
    // How WrapTextInRect places its lines: from the left edge (the default,
    // and again on every new page), centred, or against the right edge.
    // Trailing spaces and line ends do not count for the placement. Moving
    // a line writes a "Td" before its "Tj"; left-aligned text writes none.
    PdfTextAlignment TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(PdfTextAlignment value) { textAlignment_ = value; }

    TPdfDoc& Document() const { return document_; }
    TPdfCanvasAttribute& TextState() { return *textState_; }
    const TPdfCanvasAttribute& TextState() const { return *textState_; }
    TPdfDictionary* CurrentPage() const { return currentPage_; }
    TPdfStream* ContentStream() const { return contentStream_; }

private:
    void SetMediaBoxEntry(std::size_t index, std::int32_t value);
    // ShowFittingText, first moving the line start so that the line sits
    // where the alignment puts it; lineOffset is where the last line started,
    // relative to the rectangle's left edge.
    void ShowAlignedLine(std::string_view line, float width, float& lineOffset);

    void RequireTextObject(std::string_view operation) const;
    void RequireNoTextObject(std::string_view operation) const;
    void RequireNoPath(std::string_view operation) const;
    void ResetOperatorState();
    void PaintPath(std::string_view operation, std::string_view op);

    bool inTextObject_ = false;
    bool inPath_ = false;                              // a path is open and has a current point
    std::vector<TPdfCanvasAttribute> savedTextStates_; // one per open SaveState
    TPdfStream* contentStream_ = nullptr;
    TPdfDictionary* currentPage_ = nullptr;
    TPdfDoc& document_;
    std::unique_ptr<TPdfCanvasAttribute> textState_;
    PdfTextAlignment textAlignment_ = PdfTextAlignment::Left;
};

} // namespace quillrow::pdf
