/*
 * Writes a listing as CSV rows, gathered in buffer_ and handed to the ByteOutput in large pieces.
 * Begin writes the header and, when filters are set, a row naming them; Add turns an entry into a
 * row; End must follow the last Add, or the rows still buffered are lost. Field puts commas
 * between fields by means of firstField_, which EndRow sets back. All rows must keep the same
 * columns: six fixed ones, then the checksum, then four totals, the last two groups by option.
 */
#include "listing/CsvFormat.h"

#include "listing/ListText.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"

#include <array>
#include <charconv>

namespace quillrow::listing {
namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

constexpr std::array<std::string_view, 10> kEnglishColumns{
    "folder", "name", "kind", "date", "mtime", "size", "files", "bytes", "all_files", "all_bytes"};
constexpr std::array<std::string_view, 10> kJapaneseColumns{
    "フォルダ",         "ファイル名",      "種類",       "日付",
    "更新日時",         "ファイルサイズ",  "ファイル数", "合計サイズ",
    "配下のファイル数", "配下の合計サイズ"};

// Whether a field must be quoted: a comma, quote, CR or LF would end it, and
// spreadsheets drop a tab from an unquoted field.
bool NeedsQuotes(std::string_view text)
{
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n' || c == '\t')
            return true;
    return false;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string Number(std::int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room for any.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

} // namespace

CsvFormat::CsvFormat(ByteOutput& out, const FormatOptions& options)
    : out_(out),
      options_(options),
      dates_(ListTextOf(texts::kDateUnavailable, options.Encoding)),
      unreadable_(ListTextOf(texts::kUnreadable, options.Encoding))
{
    // A flush comes only after a whole row, so the buffer can pass kFlushBytes; the extra 4096
    // bytes let an ordinary row do so without reallocating.
    buffer_.reserve(kFlushBytes + 4096);
}

std::string CsvFormat::TextOf(std::string_view native) const
{
    // ASCII bytes are the same in code page 932, so such text needs no conversion there.
    if (options_.Encoding == ListEncoding::Utf8 || IsAscii(native))
        return Utf8Text(native);
    return platform::Utf8ToCp932(native);
}

void CsvFormat::Field(std::string_view text)
{
    if (!firstField_)
        buffer_.push_back(',');
    firstField_ = false;
    if (!NeedsQuotes(text)) {
        buffer_.append(text);
        return;
    }
    buffer_.push_back('"');
    // Going byte by byte is sound in both encodings: the later bytes of a multibyte character are
    // 0x80 or above in UTF-8 and 0x40 or above in code page 932, so none can pass for a quote,
    // comma, tab or line end.
    for (const char c : text) {
        if (c == '"')
            buffer_.push_back('"');
        buffer_.push_back(c);
    }
    buffer_.push_back('"');
}

void CsvFormat::EndRow()
{
    buffer_.append("\r\n");
    firstField_ = true;
    FlushIfFull();
}

void CsvFormat::FlushIfFull()
{
    if (buffer_.size() >= kFlushBytes) {
        out_.Write(buffer_);
        buffer_.clear();
    }
}

void CsvFormat::Begin(std::string_view startFolder, std::time_t)
{
    if (options_.Encoding == ListEncoding::Utf8 && options_.ByteOrderMark)
        buffer_.append("\xEF\xBB\xBF");
    const auto& columns = options_.EnglishHeader ? kEnglishColumns : kJapaneseColumns;
    auto column = [&](std::string_view name) {
        Field(options_.Encoding == ListEncoding::Utf8 ? std::string(name)
                                                      : platform::Utf8ToCp932(name));
    };
    // Add writes its fields in this same order; a column added or moved here must change there and
    // in FiltersRow too.
    for (std::size_t i = 0; i < 6; ++i)
        column(columns[i]);
    if (options_.Checksum != 0)
        column(options_.EnglishHeader ? "checksum" : "チェックサム");
    for (std::size_t i = 6; options_.Totals && i < columns.size(); ++i)
        column(columns[i]);
    EndRow();
    if (!filters_.empty())
        FiltersRow(startFolder);
}

void CsvFormat::FiltersRow(std::string_view startFolder)
{
    Field(TextOf(startFolder));
    Field(TextOf(filters_));
    Field("filters");
    // The three fields above and three empty ones fill the fixed columns. With checksum and totals
    // on, 3 + 1 + 4 = 8 empty fields bring the row to the header's 11.
    for (int i = 0; i < 3 + (options_.Checksum != 0 ? 1 : 0) + (options_.Totals ? 4 : 0); ++i)
        Field("");
    EndRow();
}

void CsvFormat::Add(const ListEntry& entry)
{
    // Entries of one folder that come in a row share a single conversion of its name.
    if (entry.Folder != folderNative_) {
        folderNative_.assign(entry.Folder);
        folderText_ = TextOf(entry.Folder);
    }
    // The folder's field starts every row: made once per folder.
    if (entry.What == ListEntry::Kind::File && folderFieldOf_ != folderNative_) {
        folderFieldOf_ = folderNative_;
        // Field writes to buffer_ alone, so the two strings trade places while the folder's field
        // is made, quotes included. No row is open at this point, so firstField_ is true and no
        // comma gets in front.
        std::swap(buffer_, folderField_);
        buffer_.clear();
        Field(folderText_);
        std::swap(buffer_, folderField_);
        firstField_ = true;
    }
    if (entry.What != ListEntry::Kind::File) {
        // Folder and totals entries are left out only when both options are off; with Totals on
        // they are written even without FolderRows.
        if (!options_.FolderRows && !options_.Totals)
            return;
        Field(folderText_);
        Field("");
        Field(entry.What == ListEntry::Kind::Folder ? "folder" : "totals");
        Field("");
        Field("");
        Field("");
        if (options_.Checksum != 0)
            Field("");
        if (options_.Totals) {
            // An entry without totals falls back to a default EntryTotals, so the four columns are
            // still filled.
            const EntryTotals none;
            const EntryTotals& totals = entry.Totals ? *entry.Totals : none;
            for (const std::int64_t value :
                 {totals.Files, totals.Bytes, totals.AllFiles, totals.AllBytes})
                Field(Number(value));
        }
        EndRow();
        return;
    }
    // Must come before ListText and IsoText, which give the texts for the entry passed here.
    dates_.Of(entry);
    buffer_.append(folderField_);
    // The stored field was appended without Field, so the next one has to be told to put a comma
    // first.
    firstField_ = false;
    // Spares the common ASCII name a string of its own.
    if (IsAscii(entry.Name))
        Field(entry.Name);
    else
        Field(TextOf(entry.Name));
    Field("file");
    Field(dates_.ListText());
    Field(dates_.IsoText());
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, entry.Size).ptr;
    Field(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    if (options_.Checksum != 0)
        Field(entry.Checksum.empty() ? unreadable_ : std::string(entry.Checksum));
    // Four commas after the last field make four empty fields, since file rows carry no totals.
    if (options_.Totals)
        buffer_.append(",,,,");
    EndRow();
}

void CsvFormat::End()
{
    // Hands over what is left below the flush size.
    out_.Write(buffer_);
    buffer_.clear();
}

} // namespace quillrow::listing
