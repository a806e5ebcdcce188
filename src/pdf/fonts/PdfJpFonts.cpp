/*
 * Builds a Japanese font as three linked dictionaries and joins it to a CMap stream that the fonts
 * of its pitch share. Create of the pitch class first runs TPdfJpFont::Create, which assembles the
 * dictionaries and calls virtual methods for the name, the style and the widths. UseBlankCMap then
 * completes the top-level font through Data() and sets the mapping used for measuring, so it must
 * come second. The concrete classes supply only values.
 */
#include "pdf/fonts/PdfJpFonts.h"

#include "pdf/PdfObjects.h"
#include "pdf/PdfText.h"
#include "pdf/fonts/PdfJpBlankCMap.h"
#include "pdf/fonts/PdfJpWidths.h"

namespace quillrow::pdf {

namespace {

constexpr TPDF_STR_TBL kDescendantNameEntries[] = {
    {"Type", "Font"},
    {"Subtype", "CIDFontType2"},
    {"WinCharSet", "128"},
};

constexpr TPDF_INT_TBL kDescriptorNumberEntries[] = {
    {"Ascent", 859},
    {"CapHeight", 859},
    {"Descent", -141},
    {"MissingWidth", 500},
};

// Left, bottom, right, top. Bottom and top repeat Descent and Ascent above, and 859 - (-141) gives
// a height of 1000 units, so a change to one belongs in the other too.
constexpr std::int32_t kFontBBox[] = {0, -141, 1000, 859};

// "Encoding" follows these: a reference to the font's embedded CMap.
constexpr TPDF_STR_TBL kTopNameEntries[] = {
    {"Type", "Font"},
    {"Subtype", "Type0"},
};

// Each call makes a new dictionary that the caller owns, since both the descendant font and the
// CMap stream need one. The values must also match those in the text of BlankCMapProgram, because
// a CMap and the font it serves have to name the same collection.
std::unique_ptr<TPdfDictionary> CidSystemInfo(TPdfObjectMgr& objectMgr)
{
    auto systemInfo = std::make_unique<TPdfDictionary>(&objectMgr);
    systemInfo->AddItem("Registry", std::make_unique<TPdfText>("Adobe"));
    systemInfo->AddItem("Ordering", std::make_unique<TPdfText>("Japan1"));
    systemInfo->AddItem("Supplement", std::make_unique<TPdfNumber>(2));
    return systemInfo;
}

// The embedded CMap stream. It carries no "Filter" key, not even the empty
// array every other stream has: Ghostscript refuses a CMap stream with one
// and then draws the font with a Latin substitute.
std::unique_ptr<TPdfStream> BlankCMap(TPdfObjectMgr& objectMgr, const PdfBlankCMap& kind)
{
    auto cmap = std::make_unique<TPdfStream>(&objectMgr);
    TPdfDictionary& attributes = cmap->Attributes();
    attributes.RemoveItem("Filter");
    attributes.AddNameItem("Type", "CMap");
    // The name and the predefined CMap also stand in the program text below. Both places take them
    // from kind, so they cannot drift apart.
    attributes.AddNameItem("CMapName", kind.Name);
    attributes.AddItem("CIDSystemInfo", CidSystemInfo(objectMgr));
    attributes.AddNameItem("UseCMap", kind.UseCMap);
    WriteText(BlankCMapProgram(kind), cmap->Stream());
    return cmap;
}

// One CMap stream per document and pitch: the first font of a pitch registers
// it (right after its own three dictionaries), the others refer to it.
const TPdfObject& SharedBlankCMap(TPdfObjectMgr& objectMgr, const PdfBlankCMap& kind)
{
    // The key holds the CMap's name, for example "CMap/90ms-RKSJ-H-Blank", so the two pitches
    // never find each other's stream.
    const std::string key = "CMap/" + std::string(kind.Name);
    if (const TPdfObject* kept = objectMgr.SharedObject(key))
        return *kept;
    TPdfStream& cmap = objectMgr.AddObject(BlankCMap(objectMgr, kind));
    // Without this the next font of the same pitch would find nothing and add a second stream.
    objectMgr.KeepSharedObject(key, cmap);
    return cmap;
}

// Both proportional faces declare the same list: each run's first CID,
// followed by the array of the widths of its consecutive CIDs.
std::unique_ptr<TPdfArray> ProportionalWidths()
{
    auto w = std::make_unique<TPdfArray>(nullptr);
    // The widths of all runs lie end to end in one list, and each run takes its share from the
    // front. Runs of 3 and 2 CIDs starting at 1 and 10 would take the first three and the next two
    // widths, giving 1 [a b c] 10 [d e]. The counts together must not exceed the list, as first
    // and subspan require that many elements.
    std::span<const std::int32_t> widths = kJpProportionalWidths;
    for (const PdfWidthRun& run : kJpProportionalRuns) {
        w->AddItem(std::make_unique<TPdfNumber>(run.FirstCid));
        w->AddItem(
            TPdfArray::CreateNumArray(nullptr, widths.first(static_cast<std::size_t>(run.Count))));
        widths = widths.subspan(static_cast<std::size_t>(run.Count));
    }
    return w;
}

} // namespace

void TPdfJpFont::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    TPdfFont::Create(objectMgr, name);
    auto& type0 = objectMgr.AddObject(std::make_unique<TPdfDictionary>(&objectMgr));
    type0.AddNameItem("BaseFont", BaseFontName());
    TPdfDictionary& cidFont = AddDescendantFont(objectMgr, type0);
    cidFont.AddItem("FontDescriptor", AddFontDescriptor(objectMgr));
    // At this point the dictionary still has no Type, Subtype or Encoding; UseBlankCMap adds them
    // afterwards.
    SetData(type0);
}

TPdfDictionary& TPdfJpFont::AddDescendantFont(TPdfObjectMgr& objectMgr, TPdfDictionary& type0)
{
    auto& cidFont = objectMgr.AddObject(std::make_unique<TPdfDictionary>(&objectMgr));
    auto descendants = std::make_unique<TPdfArray>(&objectMgr);
    // A Type0 font takes its descendant in an array, which holds exactly one font.
    descendants->AddItem(cidFont);
    type0.AddItem("DescendantFonts", std::move(descendants));

    AddNameEntries(cidFont, kDescendantNameEntries);
    cidFont.AddNameItem("BaseFont", BaseFontName());
    cidFont.AddItem("CIDSystemInfo", CidSystemInfo(objectMgr));
    // The width of every CID that the "W" array does not list.
    cidFont.AddNumberItem("DW", 1000);
    // A virtual call: the fixed-pitch class or the proportional face supplies "W". The base
    // version adds nothing, which would leave all CIDs at 1000.
    AddWidthItems(cidFont);
    return cidFont;
}

TPdfDictionary& TPdfJpFont::AddFontDescriptor(TPdfObjectMgr& objectMgr)
{
    auto& descriptor = objectMgr.AddObject(std::make_unique<TPdfDictionary>(&objectMgr));
    descriptor.AddNameItem("Type", "FontDescriptor");
    descriptor.AddNameItem("BaseFont", BaseFontName());
    AddNumberEntries(descriptor, kDescriptorNumberEntries);
    AddDescriptorItems(descriptor);
    descriptor.AddItem("FontBBox", TPdfArray::CreateNumArray(&objectMgr, kFontBBox));
    return descriptor;
}

void TPdfJpFont::AddDescriptorItems(TPdfDictionary& /*descriptor*/) {}

void TPdfJpFont::AddWidthItems(TPdfDictionary& /*cidFont*/) {}

std::string_view TPdfJpFont::BaseFontName() const
{
    return {};
}

// Flags is a sum of bits defined by PDF: 1 fixed pitch, 2 serif, 4 symbolic, 262144 force bold. A
// negative ItalicAngle leans to the right.
void TPdfJpFont::AddStyle(TPdfDictionary& descriptor, std::int32_t flags, std::int32_t italicAngle,
                          std::int32_t stemV)
{
    descriptor.AddNumberItem("Flags", flags);
    descriptor.AddNumberItem("ItalicAngle", italicAngle);
    descriptor.AddNumberItem("StemV", stemV);
}

void TPdfJpFont::UseBlankCMap(TPdfObjectMgr& objectMgr, const PdfBlankCMap& kind,
                              PdfCodeToCid codeToCid)
{
    // Fetched after the three dictionaries are registered, so a newly made stream follows them in
    // the object manager.
    const TPdfObject& cmap = SharedBlankCMap(objectMgr, kind);
    AddNameEntries(*Data(), kTopNameEntries);
    Data()->AddItem("Encoding", cmap);
    // codeToCid must belong to the same kind as the CMap above; otherwise the measured widths
    // would differ from what the viewer advances.
    SetCodeToCid(codeToCid);
}

void TPdfJpFixedFont::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    TPdfJpFont::Create(objectMgr, name);
    UseBlankCMap(objectMgr, kFixedBlankCMap, &MapCode90msBlank);
}

void TPdfJpFixedFont::AddWidthItems(TPdfDictionary& cidFont)
{
    // CreateNumArray yields plain numbers without inner arrays, so this is the form "first last
    // width" of "W", unlike the run lists of the proportional faces.
    cidFont.AddItem("W", TPdfArray::CreateNumArray(nullptr, kJpFixedW));
}

// This pitch leaves the space to the predefined CMap, so the space keeps its proportional width,
// and the blank bytes share it through CID 1.
void TPdfJpProportionalFont::Create(TPdfObjectMgr& objectMgr, std::string_view name)
{
    TPdfJpFont::Create(objectMgr, name);
    UseBlankCMap(objectMgr, kProportionalBlankCMap, &MapCode90mspBlank);
}

// The bold and italic classes derive from this one and inherit the list, so all four styles have
// equal widths.
void TPdfPGothic::AddWidthItems(TPdfDictionary& cidFont)
{
    cidFont.AddItem("W", ProportionalWidths());
}

void TPdfPMincyo::AddWidthItems(TPdfDictionary& cidFont)
{
    cidFont.AddItem("W", ProportionalWidths());
}

void TPdfGothic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    // 5 is fixed pitch 1 + symbolic 4.
    AddStyle(descriptor, 5, 0, 78);
}

std::string_view TPdfGothic::BaseFontName() const
{
    return "Gothic";
}

void TPdfGothicBold::AddDescriptorItems(TPdfDictionary& descriptor)
{
    // 262149 is the regular 5 plus the force bold bit 262144; the stem doubles from 78 to 156.
    AddStyle(descriptor, 262149, 0, 156);
}

// This text goes into the BaseFont of the top-level font, the descendant and the descriptor, and
// must stay equal to the name in JpFontRegistrations.
std::string_view TPdfGothicBold::BaseFontName() const
{
    return "Gothic,Bold";
}

void TPdfGothicItalic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 5, -11, 78);
}

std::string_view TPdfGothicItalic::BaseFontName() const
{
    return "Gothic,Italic";
}

void TPdfGothicBoldItalic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 262149, -11, 156);
}

std::string_view TPdfGothicBoldItalic::BaseFontName() const
{
    return "Gothic,BoldItalic";
}

void TPdfMincyo::AddDescriptorItems(TPdfDictionary& descriptor)
{
    // Mincyo is a serif face: 5 + 2 gives 7.
    AddStyle(descriptor, 7, 0, 78);
}

std::string_view TPdfMincyo::BaseFontName() const
{
    return "Mincyo";
}

void TPdfMincyoBold::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 262151, 0, 156);
}

std::string_view TPdfMincyoBold::BaseFontName() const
{
    return "Mincyo,Bold";
}

void TPdfMincyoItalic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 7, -11, 78);
}

std::string_view TPdfMincyoItalic::BaseFontName() const
{
    return "Mincyo,Italic";
}

void TPdfMincyoBoldItalic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 262151, -11, 156);
}

std::string_view TPdfMincyoBoldItalic::BaseFontName() const
{
    return "Mincyo,BoldItalic";
}

void TPdfPGothic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    // Proportional, so the fixed pitch bit is gone and only symbolic 4 remains.
    AddStyle(descriptor, 4, 0, 78);
}

std::string_view TPdfPGothic::BaseFontName() const
{
    return "PGothic";
}

void TPdfPGothicBold::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 262148, 0, 156);
}

std::string_view TPdfPGothicBold::BaseFontName() const
{
    return "PGothic,Bold";
}

void TPdfPGothicItalic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 4, -11, 78);
}

std::string_view TPdfPGothicItalic::BaseFontName() const
{
    return "PGothic,Italic";
}

void TPdfPGothicBoldItalic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 262148, -11, 156);
}

std::string_view TPdfPGothicBoldItalic::BaseFontName() const
{
    return "PGothic,BoldItalic";
}

void TPdfPMincyo::AddDescriptorItems(TPdfDictionary& descriptor)
{
    // Symbolic 4 + serif 2, without the fixed pitch bit.
    AddStyle(descriptor, 6, 0, 78);
}

std::string_view TPdfPMincyo::BaseFontName() const
{
    return "PMincyo";
}

void TPdfPMincyoBold::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 262150, 0, 156);
}

std::string_view TPdfPMincyoBold::BaseFontName() const
{
    return "PMincyo,Bold";
}

void TPdfPMincyoItalic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    AddStyle(descriptor, 6, -11, 78);
}

std::string_view TPdfPMincyoItalic::BaseFontName() const
{
    return "PMincyo,Italic";
}

void TPdfPMincyoBoldItalic::AddDescriptorItems(TPdfDictionary& descriptor)
{
    // 262144 + 6 for the bold serif face, with the slant of the italic and the stem of the bold.
    AddStyle(descriptor, 262150, -11, 156);
}

std::string_view TPdfPMincyoBoldItalic::BaseFontName() const
{
    return "PMincyo,BoldItalic";
}

std::span<const PdfFontRegistration> JpFontRegistrations()
{
    // Static, because the returned span refers to this array. Each name repeats the BaseFontName
    // of its class, comma included, so renaming a font means changing both.
    static constexpr PdfFontRegistration kFonts[] = {
        {"Gothic", &ConstructFont<TPdfGothic>},
        {"Gothic,Bold", &ConstructFont<TPdfGothicBold>},
        {"Gothic,Italic", &ConstructFont<TPdfGothicItalic>},
        {"Gothic,BoldItalic", &ConstructFont<TPdfGothicBoldItalic>},
        {"Mincyo", &ConstructFont<TPdfMincyo>},
        {"Mincyo,Bold", &ConstructFont<TPdfMincyoBold>},
        {"Mincyo,Italic", &ConstructFont<TPdfMincyoItalic>},
        {"Mincyo,BoldItalic", &ConstructFont<TPdfMincyoBoldItalic>},
        {"PGothic", &ConstructFont<TPdfPGothic>},
        {"PGothic,Bold", &ConstructFont<TPdfPGothicBold>},
        {"PGothic,Italic", &ConstructFont<TPdfPGothicItalic>},
        {"PGothic,BoldItalic", &ConstructFont<TPdfPGothicBoldItalic>},
        {"PMincyo", &ConstructFont<TPdfPMincyo>},
        {"PMincyo,Bold", &ConstructFont<TPdfPMincyoBold>},
        {"PMincyo,Italic", &ConstructFont<TPdfPMincyoItalic>},
        {"PMincyo,BoldItalic", &ConstructFont<TPdfPMincyoBoldItalic>},
    };
    return kFonts;
}

} // namespace quillrow::pdf
