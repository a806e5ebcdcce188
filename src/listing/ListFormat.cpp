/*
 * Turns a word or a file name's extension into a ListFormat, and a ListFormat into the EntrySink
 * that writes it. Both lookups ignore case. An unknown word gives nothing, so a caller can tell it
 * from a valid one, while an unknown or absent extension falls back to Text.
 */
#include "listing/ListFormat.h"

#include "listing/CsvFormat.h"
#include "listing/HtmlIndexFormat.h"
#include "listing/JsonLinesFormat.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quillrow::listing {
namespace {

std::string Lower(std::string_view word)
{
    std::string lower(word);
    // std::tolower is defined only for unsigned char values and EOF, so a byte above 0x7F must not
    // reach it as a negative char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

std::optional<ListFormat> ParseListFormat(std::string_view word)
{
    const std::string lower = Lower(word);
    if (lower == "text" || lower == "txt")
        return ListFormat::Text;
    if (lower == "csv")
        return ListFormat::Csv;
    if (lower == "json" || lower == "jsonl")
        return ListFormat::JsonLines;
    if (lower == "html")
        return ListFormat::Html;
    return std::nullopt;
}

ListFormat FormatOfFileName(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.rfind('/');
    // Only a dot in the last path part starts an extension: in "out.d/list" the dot is at 3 and
    // the slash at 5, so the result is Text.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return ListFormat::Text;
    const std::string extension = Lower(fileName.substr(dot + 1));
    if (extension == "csv")
        return ListFormat::Csv;
    if (extension == "jsonl" || extension == "json")
        return ListFormat::JsonLines;
    if (extension == "html" || extension == "htm")
        return ListFormat::Html;
    return ListFormat::Text;
}

std::unique_ptr<EntrySink> MakeFormatWriter(const FormatOptions& options, ByteOutput& out)
{
    switch (options.Format) {
    case ListFormat::Csv: return std::make_unique<CsvFormat>(out, options);
    case ListFormat::JsonLines: return std::make_unique<JsonLinesFormat>(out, options.Checksum);
    case ListFormat::Html: return std::make_unique<HtmlIndexFormat>(out);
    case ListFormat::Text: break;
    }
    throw std::invalid_argument("MakeFormatWriter --the text list is the job's own lines");
}

} // namespace quillrow::listing
