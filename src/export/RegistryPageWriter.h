#pragma once

// The page writer of code page 932 lists: the rows printed by one text item
// of the report components in the registry's Gothic face (not embedded),
// cut at the right margin, as the export has always printed them.

#include "export/PageWriter.h"
#include "pdf/canvas/RegistryFontFace.h"

namespace quillrow::report {
class TPRPage;
class TPRText;
class TPRCanvas;
} // namespace quillrow::report

namespace quillrow::exporter {

class RegistryPageWriter : public PageWriter {
public:
    // Adds the text item to the page; draws the header and footer when the
    // geometry has them.
    RegistryPageWriter(report::TPRPage& page, const PageGeometry& geometry);

    void Open(pdf::TPdfDoc&) override {}
    void SetPage(const PageContent& content) override;
    std::size_t Finish() override { return 0; }
    void Close() override {}

    float Measure(std::string_view row) override;
    std::size_t CharEnd(std::string_view text, std::size_t pos) const override;
    std::string FromUtf8(std::string_view text) const override;
    std::vector<PlacedLine> Placed() override;

    // The item holding the page's rows.
    report::TPRText& Text() { return *text_; }

private:
    void DrawHeaderAndFooter(report::TPRCanvas& canvas);
    // Where each part of a header or footer line starts, measured at the
    // header size.
    float PartX(const std::string& part, int where);

    report::TPRPage& page_;
    PageGeometry geometry_;
    report::TPRText* text_;
    // The text item's font at the rows' size and at the header's, made
    // without a document (the page's measuring fonts).
    pdf::RegistryFontFace rowFace_;
    pdf::RegistryFontFace headerFace_;
    std::string header_[3]; // left, centre, right, code page 932
    std::string footer_[3];
};

} // namespace quillrow::exporter
