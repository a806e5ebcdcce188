/*
 * Builds the array form of a destination from a page's object number, a type and coordinates. Both
 * constructors check the page against the document's cross-reference table; from then on GetValue
 * works from the stored numbers and needs neither the page nor the document. The type decides
 * which coordinates are written and in what order.
 */
#include "pdf/PdfDestination.h"

#include "pdf/PdfExceptions.h"
#include "pdf/PdfXref.h"

#include <array>

namespace quillrow::pdf {
namespace {

// Indexed by ordinal, so the order must follow TPdfDestinationType: dtFitR is 4 and gives "FitR".
constexpr std::array<std::string_view, 8> kTypeNames = {"XYZ",  "Fit",  "FitH",  "FitV",
                                                        "FitR", "FitB", "FitBH", "FitBV"};

// A coordinate the viewer should keep is written as null.
void AddCoordinate(TPdfArray& array, std::int32_t value, std::int32_t lowest)
{
    // The limit itself is still a number: with lowest at -100, -100 is written as it is and -101
    // becomes null.
    if (value < lowest)
        array.AddItem(std::make_unique<TPdfNull>());
    else
        array.AddItem(std::make_unique<TPdfNumber>(value));
}

constexpr std::int32_t kLowestPosition = -100; // Left and Top
constexpr std::int32_t kLowestEdge = 0;        // Right and Bottom of a rectangle

} // namespace

std::string_view DestinationTypeName(TPdfDestinationType type)
{
    if (type >= kTypeNames.size())
        throw EPdfInvalidValue("DestinationTypeName --invalid destination type.");
    return kTypeNames[type];
}

TPdfDestination::TPdfDestination(PdfDocBase& doc, const TPdfDictionary& page,
                                 TPdfDestinationType type)
    : generation_(doc.Generation()),
      // Found by its address alone: a page of another (perhaps freed)
      // document is never read.
      pageNumber_(doc.GetXref().NumberOf(&page)),
      destinationType_(type)
{
    // A page missing from the table is recognised by a number of zero or less.
    if (pageNumber_ <= 0)
        throw EPdfInvalidValue("TPdfDestination --page is not an object of this document.");
}

TPdfDestination::TPdfDestination(PdfDocBase& doc, std::int32_t pageObjectNumber,
                                 TPdfDestinationType type)
    : generation_(doc.Generation()),
      pageNumber_(pageObjectNumber),
      destinationType_(type)
{
    TPdfXref& xref = doc.GetXref();
    // The range is tested before GetObject is called, and the sign before the cast, which would
    // turn a negative number into a huge one. With an ItemCount of 8, numbers 1 to 7 pass on to
    // the lookup.
    if (pageObjectNumber <= 0 || static_cast<std::size_t>(pageObjectNumber) >= xref.ItemCount() ||
        xref.GetObject(pageObjectNumber) == nullptr)
        throw EPdfInvalidValue("TPdfDestination --page is not an object of this document.");
}

std::unique_ptr<TPdfArray> TPdfDestination::GetValue()
{
    // No object manager: the array only writes its reference.
    auto array = std::make_unique<TPdfArray>();
    array->AddItem(TPdfVirtualObject(pageNumber_));
    array->AddItem(std::make_unique<TPdfName>(DestinationTypeName(destinationType_)));
    switch (destinationType_) {
    case dtXYZ:
        AddCoordinate(*array, left_, kLowestPosition);
        AddCoordinate(*array, top_, kLowestPosition);
        // The correction is stored, not just written: after GetValue with a zoom of -1.5, Zoom()
        // returns 0.
        if (zoom_ < 0)
            zoom_ = 0;
        array->AddItem(std::make_unique<TPdfReal>(zoom_));
        break;
    // These two fit the whole page or its bounding box, so the array ends after the name.
    case dtFit:
    case dtFitB: break;
    case dtFitH:
    case dtFitBH: AddCoordinate(*array, top_, kLowestPosition); break;
    case dtFitV:
    case dtFitBV: AddCoordinate(*array, left_, kLowestPosition); break;
    // PDF fixes the order as left, bottom, right, top: 10, 20, 200 and 300 give /FitR 10 20 200
    // 300.
    case dtFitR:
        // Each value is tested on its own coordinate.
        AddCoordinate(*array, left_, kLowestPosition);
        AddCoordinate(*array, bottom_, kLowestEdge);
        AddCoordinate(*array, right_, kLowestEdge);
        AddCoordinate(*array, top_, kLowestPosition);
        break;
    }
    return array;
}

} // namespace quillrow::pdf
