#pragma once

// The registry's fonts for measuring text without a document: each made the
// first time it is asked for, through the registry as a document makes it
// (so it measures the same), on an object table of its own that is never
// written. A font is used from one thread, as in a document.

#include <memory>
#include <string_view>
#include <vector>

namespace quillrow::pdf {

class TPdfFont;
class TPdfXref;

class MeasuringFonts {
public:
    MeasuringFonts();
    ~MeasuringFonts();
    MeasuringFonts(const MeasuringFonts&) = delete;
    MeasuringFonts& operator=(const MeasuringFonts&) = delete;

    // The font registered under exactly this name; fails with EPdfError
    // "CreateFont --InvalidFontName:<name>", as a document does, for any
    // other name.
    const TPdfFont& Font(std::string_view name);

private:
    // The table owns the dictionaries the fonts refer to: declared first, it
    // goes last.
    std::unique_ptr<TPdfXref> objects_;
    std::vector<std::unique_ptr<TPdfFont>> fonts_;
};

} // namespace quillrow::pdf
