// File lines with random options, names, sizes and date texts against a
// plain reference: for each printed field in the chosen order, the separator
// and the field. Options out of range must be refused with an exception, and
// a name converted from its native bytes never breaks the line.

#include "FuzzInput.h"
#include "listing/FileLine.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <stdexcept>
#include <string>

using namespace quillrow::listing;
using quillrow::fuzz::Fail;

namespace {

std::string RefLine(const FileEntry& e, int order, int fields, const std::string& sep)
{
    // n = name, d = date, s = size, in the six orders.
    static const char* const kOrders[] = {"nds", "nsd", "dns", "dsn", "sdn", "snd"};
    static const char* const kPrinted[] = {"nds", "n", "ns", "nd"};
    std::string line;
    for (const char* f = kOrders[order]; *f != '\0'; ++f) {
        if (std::string(kPrinted[fields]).find(*f) == std::string::npos)
            continue;
        line += sep;
        if (*f == 'n')
            line += e.Name;
        else if (*f == 'd')
            line += e.DateText;
        else
            line += std::to_string(e.Size);
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quillrow::fuzz::FuzzInput in(data, size);
    ListingOptions options;
    const int order = in.Byte() % 8;     // 6 and 7 are out of range
    const int fields = in.Byte() % 5;    // 4 is out of range
    const int separator = in.Byte() % 4; // 3 is out of range
    options.Order = static_cast<ListOrder>(order);
    options.Fields = static_cast<ListFields>(fields);
    options.Separator = static_cast<SeparatorKind>(separator);
    options.CustomSeparator = in.ShortText();
    FileEntry entry;
    entry.Size = in.Raw<std::int64_t>();
    entry.DateText = in.ShortText();
    const bool convert = in.Byte() & 1;
    const std::string_view native = in.Rest();
    entry.Name = convert ? quillrow::platform::NameToCp932(native) : std::string(native);
    if (convert && entry.Name.find_first_of("\r\n") != std::string::npos)
        Fail("a converted name holds a line end");

    const bool valid = order < 6 && fields < 4 && separator < 3;
    std::string line;
    try {
        line = FormatFileLine(entry, options);
    } catch (const std::invalid_argument&) {
        if (valid)
            Fail("valid options refused");
        return 0;
    }
    if (!valid)
        Fail("invalid options accepted");
    const std::string sep = separator == 0 ? "\t" : separator == 1 ? "," : options.CustomSeparator;
    if (line != RefLine(entry, order, fields, sep))
        Fail("file line differs from the reference");
    const std::string header = HeaderLine(entry.Name);
    if (header.size() < entry.Name.size() ||
        header.compare(header.size() - entry.Name.size(), std::string::npos, entry.Name) != 0)
        Fail("header line does not end in the folder");
    return 0;
}
