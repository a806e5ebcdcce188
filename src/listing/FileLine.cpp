/*
 * Builds the lines of the text list. LineLayout works out once, from the options, the converted
 * separator and which fields are printed in which order; Append then writes one file's fields by
 * that plan. FormatFileLine does both for a single file, and HeaderLine makes the line that names
 * the start folder.
 */
#include "listing/FileLine.h"

#include "listing/ListText.h"
#include "listing/ListingTexts.h"

#include <charconv>
#include <stdexcept>

namespace quillrow::listing {

std::string SeparatorText(const ListingOptions& options)
{
    switch (options.Separator) {
    case SeparatorKind::Tab: return "\t";
    case SeparatorKind::Comma: return ",";
    // Taken as given, so it may be longer than one character.
    case SeparatorKind::Custom: return options.CustomSeparator;
    }
    // Reached only with a value outside the enumeration, such as a number cast to it.
    throw std::invalid_argument("SeparatorText --invalid separator kind");
}

LineLayout::LineLayout(const ListingOptions& options)
    : separator_(ListTextOf(SeparatorText(options), options.Encoding))
{
    // The three fields in the order the options give; then those that the
    // field choice leaves out are dropped, keeping the order of the rest.
    static constexpr std::array<std::array<Field, 3>, 6> kOrders{{
        {Field::Name, Field::Date, Field::Size},
        {Field::Name, Field::Size, Field::Date},
        {Field::Date, Field::Name, Field::Size},
        {Field::Date, Field::Size, Field::Name},
        {Field::Size, Field::Date, Field::Name},
        {Field::Size, Field::Name, Field::Date},
    }};
    // The numeric value of Order is the row in kOrders, so the enumeration and the table must keep
    // the same order.
    const auto order = static_cast<std::size_t>(options.Order);
    if (order >= kOrders.size())
        throw std::invalid_argument("LineLayout --invalid order");
    const auto fields = options.Fields;
    // Relies on NameAndDate being the highest value of ListFields; a new value after it would be
    // refused here.
    if (static_cast<unsigned>(fields) > static_cast<unsigned>(ListFields::NameAndDate))
        throw std::invalid_argument("LineLayout --invalid fields");
    // With row 3 (date, size, name) and NameAndSize, the date is dropped and size, name remain.
    // The name is printed with every choice.
    for (const Field field : kOrders[order]) {
        const bool printed = field == Field::Name || fields == ListFields::AllFields ||
                             (field == Field::Size && fields == ListFields::NameAndSize) ||
                             (field == Field::Date && fields == ListFields::NameAndDate);
        if (printed)
            fields_[count_++] = field;
    }
}

bool LineLayout::PrintsDate() const
{
    for (std::size_t i = 0; i < count_; ++i)
        if (fields_[i] == Field::Date)
            return true;
    return false;
}

void LineLayout::Append(std::string& out, std::string_view name, std::int64_t size,
                        std::string_view dateText) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        // The separator goes before each field, the first one too: with a tab, name and size give
        // "\ta.txt\t5". No line end is added. name and dateText go in unconverted, so they must
        // already be in the list's encoding.
        out.append(separator_);
        switch (fields_[i]) {
        case Field::Name: out.append(name); break;
        case Field::Date: out.append(dateText); break;
        case Field::Size: {
            // The longest 64-bit value has 20 characters with its sign, so to_chars cannot run out
            // of room. It writes no terminator, hence the end pointer.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, size).ptr;
            out.append(digits, end);
            break;
        }
        }
    }
}

std::string FormatFileLine(const FileEntry& entry, const ListingOptions& options)
{
    std::string line;
    // Makes a new layout on each call; for many lines, keep one LineLayout and call Append.
    LineLayout(options).Append(line, entry.Name, entry.Size, entry.DateText);
    return line;
}

std::string HeaderLine(std::string_view startFolder, ListEncoding encoding)
{
    std::string line = ListTextOf(texts::kHeaderLabel, encoding);
    // Only the label is converted; startFolder must come in the list's encoding.
    line.append(startFolder);
    return line;
}

} // namespace quillrow::listing
