#pragma once

// What prints one page of the text export in one encoding: it sets up the
// export's page component, draws a page's rows (and the header and footer)
// when the report prints the page, measures rows for wrapping, and tells a
// preview where each character goes. The export and its preview use the
// same writer, so the preview shows what the file holds.

#include "export/PageSetup.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::pdf {
class TPdfDoc;
}

namespace quillrow::exporter {

// One character where a preview draws it: page units from the page's top left.
struct PlacedChar {
    std::string Text; // UTF-8
    float X = 0;
};

// A line of text a writer draws itself (not through a report item).
struct PlacedLine {
    float Baseline = 0;
    float FontSize = 0;
    std::vector<PlacedChar> Chars;
};

// The rows of one page, its header and footer with their fields filled in
// (UTF-8).
struct PageContent {
    std::span<const std::string> Rows; // in the writer's encoding
    LineParts Header;
    LineParts Footer;
};

class PageWriter {
public:
    virtual ~PageWriter() = default;

    // The document about to be written: the writer's fonts and streams go
    // into it until Close.
    virtual void Open(pdf::TPdfDoc& document) = 0;
    // The content of the page printed next (or shown in a preview).
    virtual void SetPage(const PageContent& content) = 0;
    // After the report printed the page.
    virtual void PageDone(pdf::TPdfDoc&) {}
    // Before the document is saved; gives how many characters were drawn as
    // a box because no installed font has them.
    virtual std::size_t Finish() = 0;
    // After the document was saved or given up.
    virtual void Close() = 0;

    // The advance of a row at the rows' size, as the page measures it.
    virtual float Measure(std::string_view row) = 0;
    // Where the character starting at pos ends.
    virtual std::size_t CharEnd(std::string_view text, std::size_t pos) const = 0;
    // A text in the writer's encoding.
    virtual std::string FromUtf8(std::string_view text) const = 0;

    // The lines of the current page that the writer draws itself, for a
    // preview; rows printed through the page's report items are not among them.
    virtual std::vector<PlacedLine> Placed() = 0;
};

} // namespace quillrow::exporter
