/*
 * Turns a CSV list into a ListSnapshot in one pass. The bytes are brought to UTF-8, CsvRecords
 * cuts them into rows, and the first row decides through ColumnsOf where each fact stands, so the
 * columns may come in any order. The later rows become folders or files, with their texts kept in
 * the snapshot because the row buffer is reused. LooksLikeCsvList makes the same header test on a
 * short prefix, and ParseIsoTime also serves the JSON reader.
 */
#include "compare/CsvListReader.h"

#include "compare/Utf8Check.h"
#include "platform/CodePage.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace quillrow::compare {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// KChecksum stands last before the count: it sizes kColumnNames, whose rows must follow the order
// of the members before it. A new column with two names goes before KChecksum, with its row at the
// same place.
enum Column { KFolder, KName, KKind, KDate, KMtime, KSize, KChecksum, KColumnCount };

// The names of each column: the English and the Japanese header.
constexpr std::array<std::array<std::string_view, 2>, KChecksum> kColumnNames{{
    {"folder", "フォルダ"},
    {"name", "ファイル名"},
    {"kind", "種類"},
    {"date", "日付"},
    {"mtime", "更新日時"},
    {"size", "ファイルサイズ"},
}};
constexpr std::array<std::string_view, 5> kChecksumNames{"sha256", "xxh128", "xxh3-128", "checksum",
                                                         "チェックサム"};

std::string ToUtf8(std::string_view bytes)
{
    if (bytes.starts_with(kBom))
        bytes.remove_prefix(kBom.size());
    return IsUtf8List(bytes) ? std::string(bytes) : platform::Cp932ToUtf8(bytes);
}

// RFC 4180 records, one at a time; quoted fields may hold commas, quotes
// (doubled) and line breaks.
class CsvRecords {
public:
    explicit CsvRecords(std::string_view text) : text_(text) {}

    // False at the end of the text. line: the line the record starts on.
    bool Next(std::vector<std::string>& fields, std::uint32_t& line)
    {
        fields.clear();
        if (pos_ >= text_.size())
            return false;
        line = ++line_;
        for (;;) {
            std::string field;
            if (pos_ < text_.size() && text_[pos_] == '"')
                Quoted(field);
            while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' &&
                   text_[pos_] != '\n')
                field.push_back(text_[pos_++]);
            fields.push_back(std::move(field));
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            // A CRLF, a lone CR and a lone LF each end the record. At the end of the text nothing
            // is skipped, and compare accepts a pos_ equal to the size.
            if (text_.compare(pos_, 2, "\r\n") == 0)
                pos_ += 2;
            else if (pos_ < text_.size())
                ++pos_;
            return true;
        }
    }

private:
    void Quoted(std::string& field)
    {
        // Steps over the opening quote. A field whose closing quote is missing runs to the end of
        // the text.
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    field.push_back('"');
                    ++pos_;
                    continue;
                }
                return;
            }
            if (c == '\n')
                ++line_;
            field.push_back(c);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::uint32_t line_ = 0;
};

// Where each column stands in the header row; -1 when absent.
std::array<int, KColumnCount> ColumnsOf(const std::vector<std::string>& header)
{
    std::array<int, KColumnCount> at;
    at.fill(-1);
    for (std::size_t i = 0; i < header.size(); ++i) {
        // A name that appears twice keeps its last place; with both a sha256 and an xxh128 column,
        // the one further right is used.
        const std::string_view name = header[i];
        for (std::size_t c = 0; c < kColumnNames.size(); ++c)
            if (name == kColumnNames[c][0] || name == kColumnNames[c][1])
                at[c] = static_cast<int>(i);
        for (const auto checksum : kChecksumNames)
            if (name == checksum)
                at[KChecksum] = static_cast<int>(i);
    }
    return at;
}

// Takes exactly digits characters off the front. The text moves on only after success: "1-" with
// two digits asked for fails and stays as it was.
bool ReadNumber(std::string_view& text, std::size_t digits, int& value)
{
    if (text.size() < digits)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
    if (error != std::errc() || end != text.data() + digits)
        return false;
    text.remove_prefix(digits);
    return true;
}

bool Expect(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

std::optional<std::int64_t> ParseIsoTime(std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, 4, year) || !Expect(text, '-') || !ReadNumber(text, 2, month) ||
        !Expect(text, '-') || !ReadNumber(text, 2, day) || !Expect(text, 'T') ||
        !ReadNumber(text, 2, hour) || !Expect(text, ':') || !ReadNumber(text, 2, minute) ||
        !Expect(text, ':') || !ReadNumber(text, 2, second))
        return std::nullopt;
    // The sign covers hours and minutes alike: "+09:00" gives 32400, "-05:30" gives -19800. A Z
    // leaves the offset at 0.
    int offset = 0;
    if (!Expect(text, 'Z')) {
        if (text.empty() || (text.front() != '+' && text.front() != '-'))
            return std::nullopt;
        const int sign = text.front() == '-' ? -1 : 1;
        text.remove_prefix(1);
        int offsetHours = 0, offsetMinutes = 0;
        if (!ReadNumber(text, 2, offsetHours) || !Expect(text, ':') ||
            !ReadNumber(text, 2, offsetMinutes))
            return std::nullopt;
        offset = sign * (offsetHours * 3600 + offsetMinutes * 60);
    }
    // Nothing may follow the zone. A fraction of a second has already failed above, where the zone
    // was expected.
    if (!text.empty())
        return std::nullopt;
    // The fields are rewritten as a list's date so that ParseListDate does the calendar work and
    // can refuse them. The offset then comes off: 12:16:34+09:00 ends as 03:16:34 UTC.
    char local[32];
    std::snprintf(local, sizeof local, "%04d/%02d/%02d %d:%02d:%02d", year, month, day, hour,
                  minute, second);
    const auto seconds = ParseListDate(local);
    if (!seconds)
        return std::nullopt;
    return *seconds - offset;
}

bool LooksLikeCsvList(std::string_view bytes)
{
    const std::string text = ToUtf8(bytes.substr(0, 4096));
    CsvRecords records(text);
    std::vector<std::string> header;
    std::uint32_t line = 0;
    if (!records.Next(header, line))
        return false;
    const auto at = ColumnsOf(header);
    return at[KFolder] >= 0 && at[KName] >= 0;
}

ListSnapshot ReadCsvList(std::string_view bytes, std::string source)
{
    ListSnapshot snapshot;
    snapshot.Source = std::move(source);
    snapshot.Kind = SnapshotKind::Csv;
    const bool bom = bytes.starts_with(kBom);
    if (bom)
        bytes.remove_prefix(kBom.size());
    const bool valid = IsUtf8List(bytes);
    snapshot.EncodingName = bom || valid ? "UTF-8" : "Shift-JIS";
    snapshot.NamesInShiftJis = !bom && !valid;
    // UTF-8 is read where it lies; only what is not is converted.
    const std::string converted = valid ? std::string() : platform::Cp932ToUtf8(bytes);
    CsvRecords records(valid ? bytes : std::string_view(converted));
    std::vector<std::string> row;
    std::uint32_t line = 0;
    if (!records.Next(row, line))
        throw ListReadError(snapshot.Source + ": the file is empty");
    const auto at = ColumnsOf(row);
    if (at[KFolder] < 0 || at[KName] < 0)
        throw ListReadError(snapshot.Source +
                            ": not a CSV list: the first row has no folder and name columns");
    snapshot.HasSizes = at[KSize] >= 0;
    snapshot.HasDates = at[KDate] >= 0 || at[KMtime] >= 0;
    snapshot.HasChecksums = at[KChecksum] >= 0;
    // Taken now, while row still holds the header; the loop overwrites it. A sha256 column makes
    // the value "ab12" into "sha256:ab12", and the comparison reads the part before the colon as
    // the algorithm.
    const std::string algorithm = at[KChecksum] >= 0 ? row[at[KChecksum]] + ":" : std::string();
    // An absent column (-1) and a row too short for it both read as empty. The view points into
    // row and lasts until the next record is read.
    const auto cell = [&row](int column) -> std::string_view {
        return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[column]
                                                                            : std::string_view();
    };
    while (records.Next(row, line)) {
        if (row.size() == 1 && row.front().empty())
            continue;
        const std::string folder = NormaliseName(std::string(cell(at[KFolder])));
        // A folder row adds just its folder, so that an empty folder is still compared.
        if (cell(at[KKind]) == "folder") {
            snapshot.FolderIndex(folder);
            continue;
        }
        SnapshotFile file;
        file.Folder = snapshot.FolderIndex(folder);
        file.Line = line;
        file.Name = snapshot.Texts.Keep(NormaliseName(std::string(cell(at[KName]))));
        const std::string_view size = cell(at[KSize]);
        std::int64_t value = 0;
        // An empty or unreadable size leaves Size unset, which the comparison skips; a zero would
        // look like a change.
        if (!size.empty() &&
            std::from_chars(size.data(), size.data() + size.size(), value).ec == std::errc())
            file.Facts.Size = value;
        file.Facts.DateText = snapshot.Texts.Keep(cell(at[KDate]));
        file.Facts.LocalTime = ParseListDate(file.Facts.DateText);
        file.Facts.UnixTime = ParseIsoTime(cell(at[KMtime]));
        if (!cell(at[KChecksum]).empty())
            file.Facts.Checksum = snapshot.Texts.Keep(algorithm + std::string(cell(at[KChecksum])));
        if (file.Name.empty())
            snapshot.Notes.push_back("row " + std::to_string(line) + ": no name; left out");
        else
            snapshot.Files.push_back(std::move(file));
    }
    return snapshot;
}

} // namespace quillrow::compare
