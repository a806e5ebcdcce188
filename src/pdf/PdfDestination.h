#pragma once

// A destination: a page and how a viewer shows it, written as an array
// ([7 0 R /XYZ 10 700 0 ]) for outline entries and the catalog's open action.

#include "pdf/PdfDocBase.h"
#include "pdf/PdfObjects.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace quillrow::pdf {

enum TPdfDestinationType : std::uint8_t {
    dtXYZ,
    dtFit,
    dtFitH,
    dtFitV,
    dtFitR,
    dtFitB,
    dtFitBH,
    dtFitBV
};

// "XYZ", "Fit", "FitH" ...; EPdfInvalidValue for a value outside the type.
std::string_view DestinationTypeName(TPdfDestinationType type);

class TPdfDestination {
public:
    // page is the target page dictionary, a registered object of doc.
    // Coordinates and zoom start at 0. Fails with EPdfInvalidValue when page
    // is not a live object of doc (not registered, another document's, or a
    // page already kept in its written form). The destination keeps only the
    // page's object number and doc's generation, so it stays valid while the
    // page is compacted and can be written long after.
    TPdfDestination(PdfDocBase& doc, const TPdfDictionary& page, TPdfDestinationType type = dtXYZ);
    // The same for the page registered under pageObjectNumber in doc, which
    // may already be compacted. EPdfInvalidValue for a number doc never gave
    // out or one that holds no object.
    TPdfDestination(PdfDocBase& doc, std::int32_t pageObjectNumber,
                    TPdfDestinationType type = dtXYZ);

    // The generation of the document it was made for (PdfDocBase::Generation):
    // outline entries and the catalog refuse a destination of another one.
    std::uint64_t DocumentGeneration() const { return generation_; }
    bool BelongsTo(const PdfDocBase& doc) const { return generation_ == doc.Generation(); }
    std::int32_t PageObjectNumber() const { return pageNumber_; }
    TPdfDestinationType DestinationType() const { return destinationType_; }
    void SetDestinationType(TPdfDestinationType type) { destinationType_ = type; }

    // Coordinates in PDF units. Left and Top below -100 (and, for dtFitR,
    // Right and Bottom below 0) are written as null: the viewer keeps its own.
    std::int32_t Left() const { return left_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Right() const { return right_; }
    std::int32_t Bottom() const { return bottom_; }
    void SetLeft(std::int32_t value) { left_ = value; }
    void SetTop(std::int32_t value) { top_ = value; }
    void SetRight(std::int32_t value) { right_ = value; }
    void SetBottom(std::int32_t value) { bottom_ = value; }
    // Zoom for dtXYZ; 0 keeps the viewer's zoom, a negative zoom becomes 0.
    float Zoom() const { return zoom_; }
    void SetZoom(float zoom) { zoom_ = zoom; }

    // A new array: the page (as a reference), the type's name and the values
    // the type takes.
    std::unique_ptr<TPdfArray> GetValue();

private:
    std::uint64_t generation_;
    std::int32_t pageNumber_;
    TPdfDestinationType destinationType_;
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t right_ = 0;
    std::int32_t bottom_ = 0;
    float zoom_ = 0;
};

} // namespace quillrow::pdf
