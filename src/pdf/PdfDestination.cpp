#include "pdf/PdfDestination.h"

#include "pdf/PdfExceptions.h"
#include "pdf/PdfXref.h"

#include <array>

namespace quillrow::pdf {
namespace {

constexpr std::array<std::string_view, 8> kTypeNames = {"XYZ",  "Fit",  "FitH",  "FitV",
                                                        "FitR", "FitB", "FitBH", "FitBV"};

// A coordinate the viewer should keep is written as null.
void AddCoordinate(TPdfArray& array, std::int32_t value, std::int32_t lowest)
{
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
    : doc_(&doc),
      page_(&page),
      destinationType_(type)
{
    if (page.ObjectKind() != okIndirect)
        throw EPdfInvalidValue("TPdfDestination --page is not a registered object.");
    // A page of another document would be written as a reference to whatever
    // object has its number here.
    TPdfXref& xref = doc.GetXref();
    const auto number = static_cast<std::size_t>(page.ObjectNumber());
    if (number >= xref.ItemCount() || xref.Items(number).Value() != &page)
        throw EPdfInvalidValue("TPdfDestination --page is not an object of this document.");
}

std::unique_ptr<TPdfArray> TPdfDestination::GetValue()
{
    auto array = std::make_unique<TPdfArray>(&doc_->GetXref());
    array->AddItem(*page_);
    array->AddItem(std::make_unique<TPdfName>(DestinationTypeName(destinationType_)));
    switch (destinationType_) {
    case dtXYZ:
        AddCoordinate(*array, left_, kLowestPosition);
        AddCoordinate(*array, top_, kLowestPosition);
        if (zoom_ < 0)
            zoom_ = 0;
        array->AddItem(std::make_unique<TPdfReal>(zoom_));
        break;
    case dtFit:
    case dtFitB: break;
    case dtFitH:
    case dtFitBH: AddCoordinate(*array, top_, kLowestPosition); break;
    case dtFitV:
    case dtFitBV: AddCoordinate(*array, left_, kLowestPosition); break;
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
