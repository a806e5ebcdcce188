/*
 * Reads one TrueType face through HarfBuzz, numbers the glyphs a document uses and cuts the font
 * down to them. Load opens the face; Use then gives each new glyph the next CID and records its
 * glyph, text and width at the same position of three vectors, CID n at n - 1. MakeSubset works
 * from that record as it stands when called, so it has to follow the last Use. Widths and metrics
 * are given in thousandths of an em, whatever units the font has.
 */
#include "pdf/embedded/PdfFontSubset.h"

#include "pdf/PdfExceptions.h"

#include <algorithm>
#include <cmath>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

namespace quillrow::pdf {

struct PdfFontSubset::Handles {
    hb_blob_t* Blob = nullptr;
    hb_face_t* Face = nullptr;
    hb_font_t* Font = nullptr;
    // Released in the reverse order of creation. A member can still be null, as Load may give up
    // after the first steps.
    ~Handles()
    {
        if (Font != nullptr)
            hb_font_destroy(Font);
        if (Face != nullptr)
            hb_face_destroy(Face);
        if (Blob != nullptr)
            hb_blob_destroy(Blob);
    }
};

namespace {

// HarfBuzz returns an empty blob for an absent table, so the length decides. The blob is a
// reference of its own and must be given back.
bool HasTable(hb_face_t* face, hb_tag_t tag)
{
    hb_blob_t* table = hb_face_reference_table(face, tag);
    const bool present = hb_blob_get_length(table) != 0;
    hb_blob_destroy(table);
    return present;
}

// Font tables store the high byte first: FF 38 reads as -200. The caller makes sure that both
// bytes are within the data.
std::int16_t ReadInt16(const char* data, unsigned offset)
{
    return static_cast<std::int16_t>((static_cast<unsigned char>(data[offset]) << 8) |
                                     static_cast<unsigned char>(data[offset + 1]));
}

} // namespace

std::unique_ptr<PdfFontSubset> PdfFontSubset::Load(const std::string& file, int index)
{
    auto handles = std::make_unique<Handles>();
    handles->Blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (handles->Blob == nullptr)
        return nullptr;
    handles->Face = hb_face_create(handles->Blob, static_cast<unsigned>(index));
    // hb_face_create does not return null for unusable data but an empty face, which shows as a
    // glyph count of 0. The two tables hold the TrueType outlines, so a font with CFF outlines is
    // turned down here.
    if (hb_face_get_glyph_count(handles->Face) == 0 ||
        !HasTable(handles->Face, HB_TAG('g', 'l', 'y', 'f')) ||
        !HasTable(handles->Face, HB_TAG('l', 'o', 'c', 'a')))
        return nullptr;
    handles->Font = hb_font_create(handles->Face);
    const unsigned upem = hb_face_get_upem(handles->Face);
    // With the scale equal to the units per em, HarfBuzz reports positions in plain font units,
    // which is what Scale expects.
    hb_font_set_scale(handles->Font, static_cast<int>(upem), static_cast<int>(upem));
    std::unique_ptr<PdfFontSubset> subset(new PdfFontSubset(std::move(handles)));
    subset->upem_ = upem == 0 ? 1000 : upem;
    return subset;
}

PdfFontSubset::PdfFontSubset(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

PdfFontSubset::~PdfFontSubset() = default;

// At 2048 units per em, 1024 units give 500. Halves are rounded away from zero.
int PdfFontSubset::Scale(int fontUnits) const
{
    return static_cast<int>(std::lround(fontUnits * 1000.0 / upem_));
}

// Glyph 0 is the font's own missing-glyph shape, so 0 also means that the character is not there.
std::uint32_t PdfFontSubset::GlyphOf(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(handles_->Font, c, &glyph))
        return 0;
    return glyph;
}

std::uint16_t PdfFontSubset::WidthOf(std::uint32_t glyph) const
{
    const int width = Scale(hb_font_get_glyph_h_advance(handles_->Font, glyph));
    // Clamped because a negative or very large advance would wrap in 16 bits.
    return static_cast<std::uint16_t>(std::clamp(width, 0, 65535));
}

std::uint16_t PdfFontSubset::Use(std::uint32_t glyph, char32_t text, bool standIn)
{
    if (standIn) {
        if (const auto found = cidOfStandIn_.find(text); found != cidOfStandIn_.end())
            return found->second;
    } else if (const auto found = cidOfGlyph_.find(glyph); found != cidOfGlyph_.end()) {
        return found->second;
    }
    // Keeps the CIDs, and the loops that count them in 16 bits, within range.
    if (cidGlyphs_.size() >= 0xFFFE)
        throw EPdfInvalidValue("Use --too many glyphs in one font.");
    cidGlyphs_.push_back(glyph);
    cidTexts_.push_back(text);
    cidWidths_.push_back(WidthOf(glyph));
    // Read after the push, so the first glyph gets CID 1 and 0 stays free.
    const auto cid = static_cast<std::uint16_t>(cidGlyphs_.size());
    if (standIn)
        cidOfStandIn_.emplace(text, cid);
    else
        cidOfGlyph_.emplace(glyph, cid);
    return cid;
}

std::string PdfFontSubset::PostScriptName() const
{
    char buffer[128] = {};
    // Holds the buffer's size on the way in; a longer name is cut to fit with its closing zero.
    unsigned size = sizeof buffer;
    hb_ot_name_get_utf8(handles_->Face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size,
                        buffer);
    std::string name;
    for (const char* p = buffer; *p != '\0'; ++p) {
        const char c = *p;
        // Spaces and delimiters would need escaping in a PDF name, so they are dropped: "A B(C)"
        // becomes "ABC".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            name.push_back(c);
    }
    return name.empty() ? std::string("Font") : name;
}

PdfFontSubset::Metrics PdfFontSubset::FontMetrics() const
{
    Metrics m;
    hb_font_extents_t extents{};
    hb_font_get_h_extents(handles_->Font, &extents);
    m.Ascent = Scale(extents.ascender);
    m.Descent = Scale(extents.descender);
    hb_position_t cap = 0;
    m.CapHeight = hb_ot_metrics_get_position(handles_->Font, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap)
                      ? Scale(cap)
                      : m.Ascent;
    hb_blob_t* head = hb_face_reference_table(handles_->Face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned length = 0;
    const char* data = hb_blob_get_data(head, &length);
    // The last of the four box values ends at byte 43; with a shorter table the box keeps its
    // initial values.
    if (data != nullptr && length >= 44) {
        m.BoxLeft = Scale(ReadInt16(data, 36));
        m.BoxBottom = Scale(ReadInt16(data, 38));
        m.BoxRight = Scale(ReadInt16(data, 40));
        m.BoxTop = Scale(ReadInt16(data, 42));
    }
    hb_blob_destroy(head);
    return m;
}

PdfFontSubset::Program PdfFontSubset::MakeSubset() const
{
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr)
        throw EPdfError("MakeSubset --out of memory.");
    // The set belongs to the input and goes with it. A glyph that has several CIDs is in it once.
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (const std::uint32_t glyph : cidGlyphs_)
        hb_set_add(glyphs, glyph);
    // A PDF reader needs only the outlines and their metrics.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    // The CIDs already pick the glyphs, so the tables for substitution, positioning, kerning and
    // vertical layout are left out to save space.
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag :
         {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
          HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('k', 'e', 'r', 'n'),
          HB_TAG('m', 'o', 'r', 'x'), HB_TAG('v', 'h', 'e', 'a'), HB_TAG('v', 'm', 't', 'x'),
          HB_TAG('V', 'O', 'R', 'G'), HB_TAG('g', 'a', 's', 'p'), HB_TAG('D', 'S', 'I', 'G'),
          HB_TAG('h', 'd', 'm', 'x'), HB_TAG('L', 'T', 'S', 'H'), HB_TAG('V', 'D', 'M', 'X'),
          HB_TAG('m', 'e', 't', 'a'), HB_TAG('E', 'B', 'D', 'T'), HB_TAG('E', 'B', 'L', 'C'),
          HB_TAG('E', 'B', 'S', 'C'), HB_TAG('P', 'C', 'L', 'T')})
        hb_set_add(drop, tag);
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(handles_->Face, input);
    // Released before the check, so that the throw leaves nothing behind.
    hb_subset_input_destroy(input);
    if (plan == nullptr)
        throw EPdfError("MakeSubset --the font cannot be subset.");
    Program program;
    // The mapping belongs to the plan and must be read before the plan is destroyed. The subset
    // renumbers its glyphs in their old order: if CIDs 1 and 2 are the simple glyphs 50 and 7,
    // these become 2 and 1, and CidToGlyph is 0, 2, 1.
    const hb_map_t* oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan);
    program.CidToGlyph.push_back(0);
    for (const std::uint32_t glyph : cidGlyphs_)
        program.CidToGlyph.push_back(static_cast<std::uint16_t>(hb_map_get(oldToNew, glyph)));
    hb_face_t* subset = hb_subset_plan_execute_or_fail(plan);
    hb_subset_plan_destroy(plan);
    if (subset == nullptr)
        throw EPdfError("MakeSubset --the font cannot be subset.");
    hb_blob_t* bytes = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes, &length);
    // Copied here, as the data is gone once the blob is released.
    program.Bytes.assign(data != nullptr ? data : "", length);
    hb_blob_destroy(bytes);
    hb_face_destroy(subset);
    if (program.Bytes.empty())
        throw EPdfError("MakeSubset --the font cannot be subset.");
    return program;
}

} // namespace quillrow::pdf
