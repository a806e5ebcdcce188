#pragma once

// Written PDF files seen from outside: their page content streams, and what
// the PDF readers (qpdf, pdftotext) make of them.

#include <string>
#include <vector>

namespace quillrow::testing {

// The data of every page content stream in the file, in file order. In these
// documents the only other streams are the CMaps of the fixed-pitch Japanese
// fonts, which are left out.
std::vector<std::string> ContentStreams(const std::string& pdf);

// The number of pages qpdf finds; -1 when it cannot read the file.
int PageCount(const std::string& pdfFile);

bool QpdfAccepts(const std::string& pdfFile);

// The text of one page (from 1) as pdftotext reads it, UTF-8, one line ending
// in LF for every line shown; the blank lines and the form feed pdftotext
// puts at the page's end are left out. options are more pdftotext options,
// such as "-layout".
std::string PageText(const std::string& pdfFile, int page, const std::string& options = "");

// A text printed in the Japanese face as pdftotext reads it back: its
// hyphens come back as U+2011 (a path under a TMPDIR such as /tmp/tmp-1).
std::string AsReadBack(const std::string& text);

} // namespace quillrow::testing
