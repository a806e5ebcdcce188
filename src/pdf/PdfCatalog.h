#pragma once

// The document catalog: page tree, how a viewer opens the file (page layout,
// page mode, viewer preferences, open action), with the enumerations and the
// PDF names they are written as.

#include "pdf/PdfDestination.h"
#include "pdf/PdfDictionaryWrapper.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace quillrow::pdf {

enum TPdfPageLayout : std::uint8_t { plSinglePage, plOneColumn, plTwoColumnLeft, plTwoColumnRight };
enum TPdfPageMode : std::uint8_t { pmUseNone, pmUseOutlines, pmUseThumbs, pmFullScreen };
enum TPdfViewerPreference : std::uint8_t {
    vpHideToolbar,
    vpHideMenubar,
    vpHideWindowUI,
    vpFitWindow,
    vpCenterWindow
};
// Stream data is never compressed; the type has this one value.
enum TPdfCompressionMethod : std::uint8_t { cmNone };

// A set of viewer preferences: bit i for the preference of ordinal i.
class TPdfViewerPreferences {
public:
    TPdfViewerPreferences() = default;
    TPdfViewerPreferences(std::initializer_list<TPdfViewerPreference> preferences)
    {
        for (const TPdfViewerPreference preference : preferences)
            Include(preference);
    }
    bool Contains(TPdfViewerPreference preference) const { return (bits_ >> preference) & 1U; }
    void Include(TPdfViewerPreference preference)
    {
        bits_ |= static_cast<std::uint8_t>(1U << preference);
    }
    void Exclude(TPdfViewerPreference preference)
    {
        bits_ &= static_cast<std::uint8_t>(~(1U << preference));
    }
    bool Empty() const { return bits_ == 0; }
    std::uint8_t Bits() const { return bits_; }

private:
    std::uint8_t bits_ = 0;
};

// The names written for the enumerations ("SinglePage", "UseOutlines",
// "HideToolbar" ...); EPdfInvalidValue for a value outside its type.
std::string_view PageLayoutName(TPdfPageLayout layout);
std::string_view PageModeName(TPdfPageMode mode);
std::string_view ViewerPreferenceName(TPdfViewerPreference preference);

class TPdfCatalog : public TPdfDictionaryWrapper {
public:
    TPdfCatalog();
    ~TPdfCatalog() override;

    // An existing "PageLayout" name takes the new value in its place;
    // otherwise the key is added at the end. The same for "PageMode".
    void SetPageLayout(TPdfPageLayout layout);
    void SetPageMode(TPdfPageMode mode);
    // "NonFullScreenPageMode" in the "ViewerPreferences" dictionary (made when
    // missing): set in place for pmUseOutlines and pmUseThumbs, removed for
    // pmUseNone and pmFullScreen.
    void SetNonFullScreenPageMode(TPdfPageMode mode);
    // Each preference in the set is written as true (and moves to the end of
    // the "ViewerPreferences" dictionary); the others are removed.
    void SetViewerPreference(TPdfViewerPreferences preferences);
    // "Pages" -> a reference to pages when it is a registered dictionary of
    // type "Pages"; any other dictionary is ignored.
    void SetPages(const TPdfDictionary& pages);
    // Writes "OpenAction" from the destination, or removes it without one;
    // run before every save.
    void SaveOpenAction();

    TPdfDestination* OpenAction() const { return openAction_.get(); }
    // EPdfInvalidValue "SetOpenAction --the destination belongs to another
    // document." once the catalog is bound to a document (the document does
    // that when it makes its catalog) and the destination is not of it.
    void SetOpenAction(std::unique_ptr<TPdfDestination> destination);
    void BindToDocument(std::uint64_t generation) { generation_ = generation; }

private:
    void SetNameInPlace(TPdfDictionary& dictionary, std::string_view key, std::string_view name);
    TPdfDictionary& ViewerPreferences(TPdfDictionary& data);

    std::unique_ptr<TPdfDestination> openAction_;
    std::uint64_t generation_ = 0; // 0: not bound, any destination is taken
};

} // namespace quillrow::pdf
