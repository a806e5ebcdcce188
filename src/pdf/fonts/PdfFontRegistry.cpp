/*
 * Keeps two tables, a fixed one of fonts and a changeable one of image creators, both searched
 * linearly by exact name. Registering a creator consults both, so one name can't stand for a font
 * and a creator at once. The creator table has no locking of its own.
 */
#include "pdf/fonts/PdfFontRegistry.h"

#include "pdf/PdfExceptions.h"
#include "pdf/fonts/PdfFonts.h"
#include "pdf/fonts/PdfJpFonts.h"

#include <string>
#include <utility>
#include <vector>

namespace quillrow::pdf {

std::span<const PdfFontRegistration> RegisteredFonts()
{
    // Built on the first call and kept for the whole run, so the returned span stays valid.
    static const std::vector<PdfFontRegistration> kAll = [] {
        std::vector<PdfFontRegistration> all;
        for (const auto& group : {StandardFontRegistrations(), JpFontRegistrations()})
            all.insert(all.end(), group.begin(), group.end());
        return all;
    }();
    return kAll;
}

PdfFontClass LookUp(std::string_view name)
{
    for (const PdfFontRegistration& font : RegisteredFonts())
        if (font.Name == name)
            return font.FontClass;
    return nullptr;
}

namespace {

std::vector<std::pair<std::string, PdfImageCreatorClass>>& ImageCreators()
{
    // Being local to the function, the table exists before its first use, even when that happens
    // during static initialization.
    static std::vector<std::pair<std::string, PdfImageCreatorClass>> creators;
    return creators;
}

} // namespace

void RegisterImageCreator(std::string_view name, PdfImageCreatorClass creatorClass)
{
    const PdfImageCreatorClass registered = LookUpImageCreator(name);
    // Repeating a registration with the same class changes nothing; only a different class under
    // that name is refused.
    if (registered == creatorClass)
        return;
    if (LookUp(name) != nullptr || registered != nullptr)
        throw EPdfInvalidValue("RegisterImageCreator --name already registered: " +
                               std::string(name));
    ImageCreators().emplace_back(name, creatorClass);
}

void UnRegisterImageCreator(std::string_view name)
{
    std::erase_if(ImageCreators(), [name](const auto& entry) { return entry.first == name; });
}

PdfImageCreatorClass LookUpImageCreator(std::string_view name)
{
    for (const auto& [registeredName, creatorClass] : ImageCreators())
        if (registeredName == name)
            return creatorClass;
    return nullptr;
}

} // namespace quillrow::pdf
