/*
 * Examines PDFs in two ways: a plain string search over bytes already in memory, and qpdf or
 * pdftotext run through the shell on a quoted path.
 */
#include "support/PdfFiles.h"

#include "support/Command.h"
#include "support/Files.h"

#include <cstdlib>

namespace quillrow::testing {

std::vector<std::string> ContentStreams(const std::string& pdf)
{
    std::vector<std::string> streams;
    const std::string open = "\r\nstream\r\n";
    const std::string close = "\nendstream";
    for (std::size_t at = pdf.find(open); at != std::string::npos; at = pdf.find(open, at)) {
        // Goes back to the header of the object holding this stream, so that only its own
        // dictionary is searched for the CMap type.
        std::size_t objectStart = pdf.rfind(" obj\r\n", at);
        objectStart = objectStart == std::string::npos ? 0 : objectStart;
        const bool isCMap = pdf.substr(objectStart, at - objectStart).find("\r\n/Type /CMap\r\n") !=
                            std::string::npos;
        at += open.size();
        // With no closing mark, the stream runs to the end of the data and the search stops.
        const std::size_t end = pdf.find(close, at);
        if (!isCMap)
            streams.push_back(pdf.substr(at, end - at));
        at = end;
    }
    return streams;
}

int PageCount(const std::string& pdfFile)
{
    const CommandResult r = RunCommand("qpdf --show-npages " + Quote(pdfFile) + " 2>/dev/null");
    return r.status == 0 ? std::atoi(r.output.c_str()) : -1;
}

bool QpdfAccepts(const std::string& pdfFile)
{
    return RunCommand("qpdf --check " + Quote(pdfFile) + " >/dev/null 2>&1").status == 0;
}

std::string PageText(const std::string& pdfFile, int page, const std::string& options)
{
    const std::string p = std::to_string(page);
    // The options go in unquoted so that the shell splits them into words; the last "-" sends the
    // text to standard output.
    std::string text = RunCommand("pdftotext -q -enc UTF-8 " + options + " -f " + p + " -l " + p +
                                  " " + Quote(pdfFile) + " -")
                           .output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\f'))
        text.pop_back();
    return text.empty() ? text : text + "\n";
}

std::string AsReadBack(const std::string& text)
{
    std::string read;
    // Going byte by byte is sound in UTF-8, where no byte of a longer character equals a hyphen.
    for (const char c : text)
        read += c == '-' ? std::string("\u2011") : std::string(1, c);
    return read;
}

} // namespace quillrow::testing
