#pragma once

// The page writer of UTF-8 text: the rows drawn in subsets of the installed
// fonts embedded in the file (IPAGothic first), each page's text trimmed at
// both ends and every row cut at the right margin, as the code page 932
// pages are. Code page 932 lists use it too when their fonts are to be
// embedded, their rows converted to UTF-8 first.

#include "export/PageWriter.h"

#include <memory>

namespace quillrow::report {
class TPRPage;
class TPRCanvas;
} // namespace quillrow::report

namespace quillrow::exporter {

class EmbeddedPageWriter : public PageWriter {
public:
    // embedOnly: every font a page lists is embedded (the canvas's default
    // font, never used here, is taken off each page).
    EmbeddedPageWriter(report::TPRPage& page, const PageGeometry& geometry, bool embedOnly);
    ~EmbeddedPageWriter() override;

    void Open(pdf::TPdfDoc& document) override;
    void SetPage(const PageContent& content) override;
    void PageDone(pdf::TPdfDoc& document) override;
    std::size_t Finish() override;
    void Close() override;

    float Measure(std::string_view row) override;
    std::size_t CharEnd(std::string_view text, std::size_t pos) const override;
    std::string FromUtf8(std::string_view text) const override { return std::string(text); }
    std::vector<PlacedLine> Placed() override;

private:
    class Faces;
    class Fonts;
    class MeasuringFaces;
    void Print(report::TPRCanvas& canvas);
    void PrintHeaderAndFooter(report::TPRCanvas& canvas);
    float PartX(const std::string& part, int where);
    PlacedLine PlaceRow(std::string_view row, float x0, float baseline, float size);
    // The faces of the open document, or of none when no document is open.
    Faces& Current();

    report::TPRPage& page_;
    PageGeometry geometry_;
    bool embedOnly_;
    std::vector<std::string_view> rows_;
    LineParts header_, footer_;
    std::unique_ptr<Fonts> document_;           // while a document is open
    std::unique_ptr<MeasuringFaces> measuring_; // made when first needed
};

} // namespace quillrow::exporter
