#pragma once

// The process-wide table of the 28 font names a document can ask for. It is
// a constant table, complete before any document exists and never changed.
//
// How a document creates a font:
//
//     PdfFontClass fontClass = LookUp(name);
//     if (fontClass == nullptr) ... fail: not a registered font name
//     std::unique_ptr<TPdfFont> font = fontClass(objectMgr, name);
//
// The new font has built and registered its dictionaries with objectMgr; its
// Data() is the top-level font dictionary, to which the document adds the
// resource name ("Name" -> "F0", "F1", ...).

#include <memory>
#include <span>
#include <string_view>

namespace quillrow::pdf {

class TPdfFont;
class TPdfImageCreator;
class TPdfObjectMgr;

// Constructs one font class: a new font of that class, created with the
// object manager and the name it was asked for under.
using PdfFontClass = std::unique_ptr<TPdfFont> (*)(TPdfObjectMgr& objectMgr, std::string_view name);

struct PdfFontRegistration {
    std::string_view Name;
    PdfFontClass FontClass;
};

// The font class registered under exactly this name (compared byte for
// byte), or nullptr.
PdfFontClass LookUp(std::string_view name);

// All registered names with their classes: the twelve standard fonts, then
// the sixteen Japanese fonts.
std::span<const PdfFontRegistration> RegisteredFonts();

// The same name table holds the image converters, which are not fonts and
// which LookUp never yields: entered at program start, removed at shutdown.
using PdfImageCreatorClass = std::unique_ptr<TPdfImageCreator> (*)();

// Enters a converter class under name. Fails with EPdfInvalidValue when the
// name is a font's or already holds another class.
void RegisterImageCreator(std::string_view name, PdfImageCreatorClass creatorClass);
// Removes the entry, if any.
void UnRegisterImageCreator(std::string_view name);
// The converter class registered under exactly this name, or nullptr.
PdfImageCreatorClass LookUpImageCreator(std::string_view name);

// The construction operation of font class T, as the registry holds it.
template <class T>
std::unique_ptr<TPdfFont> ConstructFont(TPdfObjectMgr& objectMgr, std::string_view name)
{
    auto font = std::make_unique<T>();
    font->Create(objectMgr, name);
    return font;
}

} // namespace quillrow::pdf
