#pragma once

// A list document's lines for Save and the PDF export, read a block at a time
// from the document: a list of millions of lines is never copied whole. A
// line given stays valid while the lines after it are read up to the end of
// the next block (an export page holds 50 at once).

#include "export/TextPdfExport.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::app {

class ListDocument;

class DocumentLineSource : public exporter::LineSource {
public:
    // The lines in the document's encoding, as ListDocument::LinesAt gives them.
    explicit DocumentLineSource(const ListDocument& document);

    std::size_t Count() const override { return count_; }
    std::string_view Line(std::size_t index) const override;

private:
    static constexpr std::size_t kBlockLines = 4096;

    struct Block {
        std::size_t First = 0;
        std::vector<std::string> Lines;
        bool Holds(std::size_t index) const
        {
            return index >= First && index - First < Lines.size();
        }
    };

    const ListDocument& document_;
    std::size_t count_;
    mutable Block current_;
    mutable Block previous_;
};

} // namespace quillrow::app
