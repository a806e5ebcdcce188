/*
 * Writes page layout, page mode and viewer preferences straight into the attached catalog
 * dictionary as the setters run, while the open action is held as an object and becomes an array
 * in SaveOpenAction. Enumeration values turn into PDF names through one bounds-checked table
 * lookup. Methods that touch the dictionary get it from RequireData, so SetData has to come first.
 */
#include "pdf/PdfCatalog.h"

#include "pdf/PdfExceptions.h"

#include <array>

namespace quillrow::pdf {
namespace {

// Indexed by ordinal, so the order must follow TPdfPageLayout: plTwoColumnLeft is 2 and gives
// "TwoColumnLeft". The two tables below depend on their enumerations in the same way.
constexpr std::array<std::string_view, 4> kPageLayoutNames = {"SinglePage", "OneColumn",
                                                              "TwoColumnLeft", "TwoColumnRight"};
constexpr std::array<std::string_view, 4> kPageModeNames = {"UseNone", "UseOutlines", "UseThumbs",
                                                            "FullScreen"};
constexpr std::array<std::string_view, 5> kViewerPreferenceNames = {
    "HideToolbar", "HideMenubar", "HideWindowUI", "FitWindow", "CenterWindow"};

// The bound comes from the table itself, so a number cast to the enumeration cannot read past the
// end: with four names, 3 is the last index and 4 throws.
template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, unsigned value,
                        const char* operation)
{
    if (value >= N)
        throw EPdfInvalidValue(std::string(operation) + " --invalid value.");
    return names[value];
}

} // namespace

std::string_view PageLayoutName(TPdfPageLayout layout)
{
    return NameOf(kPageLayoutNames, layout, "PageLayoutName");
}

std::string_view PageModeName(TPdfPageMode mode)
{
    return NameOf(kPageModeNames, mode, "PageModeName");
}

std::string_view ViewerPreferenceName(TPdfViewerPreference preference)
{
    return NameOf(kViewerPreferenceNames, preference, "ViewerPreferenceName");
}

TPdfCatalog::TPdfCatalog() = default;
TPdfCatalog::~TPdfCatalog() = default;

void TPdfCatalog::SetNameInPlace(TPdfDictionary& dictionary, std::string_view key,
                                 std::string_view name)
{
    if (TPdfName* existing = dictionary.PdfNameByName(key))
        existing->SetValue(name);
    else
        dictionary.AddNameItem(key, name);
}

TPdfDictionary& TPdfCatalog::ViewerPreferences(TPdfDictionary& data)
{
    // A second call finds the dictionary made by the first, so earlier preferences are kept.
    if (TPdfDictionary* existing = data.PdfDictionaryByName("ViewerPreferences"))
        return *existing;
    return data.AddItem("ViewerPreferences", std::make_unique<TPdfDictionary>(data.ObjectMgr()));
}

void TPdfCatalog::SetPageLayout(TPdfPageLayout layout)
{
    // Resolved before the dictionary is fetched, so an invalid layout throws with nothing changed.
    const std::string_view name = PageLayoutName(layout);
    SetNameInPlace(RequireData("SetPageLayout"), "PageLayout", name);
}

void TPdfCatalog::SetPageMode(TPdfPageMode mode)
{
    const std::string_view name = PageModeName(mode);
    SetNameInPlace(RequireData("SetPageMode"), "PageMode", name);
}

void TPdfCatalog::SetNonFullScreenPageMode(TPdfPageMode mode)
{
    // Looked up even for the modes that remove the key: an invalid mode then throws before
    // ViewerPreferences can add an empty dictionary.
    const std::string_view name = PageModeName(mode);
    TPdfDictionary& preferences = ViewerPreferences(RequireData("SetNonFullScreenPageMode"));
    if (mode == pmUseNone || mode == pmFullScreen)
        preferences.RemoveItem("NonFullScreenPageMode");
    else
        SetNameInPlace(preferences, "NonFullScreenPageMode", name);
}

void TPdfCatalog::SetViewerPreference(TPdfViewerPreferences preferences)
{
    TPdfDictionary& data = RequireData("SetViewerPreference");
    // Clearing preferences that were never set must not leave an empty dictionary in the catalog.
    if (preferences.Empty() && data.PdfDictionaryByName("ViewerPreferences") == nullptr)
        return;
    TPdfDictionary& dictionary = ViewerPreferences(data);
    // Example: {vpHideMenubar, vpFitWindow} holds bits 1 and 3, value 10, so "HideMenubar" and
    // "FitWindow" are written and the other three keys removed.
    for (const auto preference :
         {vpHideToolbar, vpHideMenubar, vpHideWindowUI, vpFitWindow, vpCenterWindow}) {
        const std::string_view key = ViewerPreferenceName(preference);
        if (preferences.Contains(preference))
            dictionary.AddItem(key, std::make_unique<TPdfBoolean>(true));
        else
            dictionary.RemoveItem(key);
    }
}

void TPdfCatalog::SetPages(const TPdfDictionary& pages)
{
    TPdfDictionary& data = RequireData("SetPages");
    if (DictionaryType(pages) == "Pages")
        data.AddItem("Pages", pages);
}

void TPdfCatalog::SaveOpenAction()
{
    TPdfDictionary& data = RequireData("SaveOpenAction");
    // The array is built anew at each save, so changes made to the destination since the last save
    // are picked up.
    if (openAction_ != nullptr)
        data.AddItem("OpenAction", openAction_->GetValue());
    else
        data.RemoveItem("OpenAction");
}

void TPdfCatalog::SetOpenAction(std::unique_ptr<TPdfDestination> destination)
{
    // Null skips the check and clears the open action, which the next SaveOpenAction then removes
    // from the dictionary.
    if (destination != nullptr && generation_ != 0 &&
        destination->DocumentGeneration() != generation_)
        throw EPdfInvalidValue("SetOpenAction --the destination belongs to another document.");
    openAction_ = std::move(destination);
}

} // namespace quillrow::pdf
