#include "compare/TextListReader.h"

#include "listing/FileLine.h"
#include "platform/CodePage.h"

#include <charconv>
#include <vector>

namespace quillrow::compare {
namespace {

using Field = listing::LineLayout::Field;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// "検索指定ディレクトリ： " in code page 932.
constexpr std::string_view kHeaderLabelCp932 = "\x8C\x9F\x8D\xF5\x8Ew\x92\xE8\x83"
                                               "f\x83"
                                               "B\x83\x8C\x83N\x83g\x83\x8A\x81"
                                               "F ";
// No date or size text is longer than this.
constexpr std::size_t kLongestFact = 40;

std::vector<Field> FieldsOf(const listing::ListingOptions& options)
{
    const listing::LineLayout layout(options);
    const auto printed = layout.PrintedFields();
    return {printed.begin(), printed.end()};
}

bool IsSizeText(std::string_view text)
{
    if (text.empty() || text.size() > 19)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool IsDateText(std::string_view text)
{
    return text == kDateUnavailableUtf8 || ParseListDate(text).has_value();
}

bool Fits(Field field, std::string_view text)
{
    return field == Field::Size ? IsSizeText(text) : IsDateText(text);
}

// The readings of a file line: for each, the text of every field.
class LineParser {
public:
    LineParser(std::vector<Field> fields, std::string separator)
        : fields_(std::move(fields)),
          separator_(std::move(separator))
    {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i] == Field::Name)
                name_ = i;
        }
    }

    const std::vector<Field>& Fields() const { return fields_; }

    // Every reading of the line, each as the field texts in field order.
    std::vector<std::vector<std::string_view>> Readings(std::string_view line) const
    {
        std::vector<std::vector<std::string_view>> readings;
        std::vector<std::string_view> texts(fields_.size());
        Before(line, 0, 0, texts, readings);
        return readings;
    }

private:
    // The fields before the name, from the left: each is the separator and a
    // text that fits the field.
    void Before(std::string_view line, std::size_t field, std::size_t pos,
                std::vector<std::string_view>& texts,
                std::vector<std::vector<std::string_view>>& readings) const
    {
        if (line.substr(pos, separator_.size()) != separator_)
            return;
        pos += separator_.size();
        if (field == name_) {
            After(line, fields_.size(), line.size(), pos, texts, readings);
            return;
        }
        for (std::size_t length = 1; length <= kLongestFact && pos + length <= line.size();
             ++length) {
            const std::string_view text = line.substr(pos, length);
            if (Fits(fields_[field], text)) {
                texts[field] = text;
                Before(line, field + 1, pos + length, texts, readings);
            }
        }
    }

    // The fields after the name, from the right end; what is left between
    // nameStart and end is the name.
    void After(std::string_view line, std::size_t field, std::size_t end, std::size_t nameStart,
               std::vector<std::string_view>& texts,
               std::vector<std::vector<std::string_view>>& readings) const
    {
        if (field == name_ + 1) {
            if (end > nameStart) {
                texts[name_] = line.substr(nameStart, end - nameStart);
                readings.push_back(texts);
            }
            return;
        }
        const std::size_t index = field - 1;
        for (std::size_t length = 1; length <= kLongestFact && length <= end; ++length) {
            const std::size_t start = end - length;
            if (start < nameStart + separator_.size())
                break;
            const std::string_view text = line.substr(start, length);
            if (line.substr(start - separator_.size(), separator_.size()) == separator_ &&
                Fits(fields_[index], text)) {
                texts[index] = text;
                After(line, field - 1, start - separator_.size(), nameStart, texts, readings);
            }
        }
    }

    std::vector<Field> fields_;
    std::string separator_;
    std::size_t name_ = 0;
};

class TextListParser {
public:
    TextListParser(std::string source, const listing::ListingOptions& layout, bool utf8)
        : parser_(FieldsOf(layout), platform::Cp932ToUtf8(listing::SeparatorText(layout)))
    {
        snapshot_.Source = std::move(source);
        snapshot_.Kind = SnapshotKind::Text;
        snapshot_.EncodingName = utf8 ? "UTF-8" : "Shift-JIS";
        snapshot_.NamesInShiftJis = !utf8;
        for (const Field field : parser_.Fields()) {
            snapshot_.HasSizes |= field == Field::Size;
            snapshot_.HasDates |= field == Field::Date;
        }
        separator_ = platform::Cp932ToUtf8(listing::SeparatorText(layout));
    }

    void Header(std::string_view line)
    {
        if (!line.starts_with(kHeaderLabelUtf8))
            throw ListReadError(snapshot_.Source + ": not a directory list: line 1 is not " +
                                std::string(kHeaderLabelUtf8) + "FOLDER");
        std::string start(line.substr(kHeaderLabelUtf8.size()));
        snapshot_.StartFolder = start;
        snapshot_.FolderIndex(start);
        folderPrefix_ = start == "/" ? start : start + "/";
    }

    void Line(std::string_view line, std::uint32_t number)
    {
        if (line.empty())
            return;
        const bool folder = line.starts_with(folderPrefix_) && line.size() > folderPrefix_.size();
        const bool file = line.starts_with(separator_);
        if (folder && !file) {
            current_ = snapshot_.FolderIndex(std::string(line));
            return;
        }
        if (!file) {
            Note(number, "neither a folder line nor a file line");
            return;
        }
        FileLine(line, number);
    }

    ListSnapshot Finish()
    {
        if (!snapshot_.Notes.empty() && snapshot_.Files.empty() && snapshot_.Ambiguous.empty())
            throw ListReadError(snapshot_.Source +
                                ": no file line fits the fields given: give --order, --fields "
                                "and --sep as the list was made");
        return std::move(snapshot_);
    }

private:
    void Note(std::uint32_t number, const std::string& why)
    {
        snapshot_.Notes.push_back("line " + std::to_string(number) + ": " + why);
    }

    void FileLine(std::string_view line, std::uint32_t number)
    {
        ++fileLines_;
        const auto readings = parser_.Readings(line);
        if (readings.empty()) {
            Note(number, "does not fit the fields given (--order, --fields, --sep)");
            return;
        }
        const auto& fields = parser_.Fields();
        if (readings.size() > 1) {
            AmbiguousLine ambiguous{current_, number, {}};
            for (const auto& reading : readings) {
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    if (fields[i] == Field::Name)
                        ambiguous.Names.emplace_back(reading[i]);
                }
            }
            std::string why = "the name holds the separator and the line reads several ways:";
            for (const auto& name : ambiguous.Names)
                why += " \"" + name + "\"";
            Note(number, why + "; not compared");
            snapshot_.Ambiguous.push_back(std::move(ambiguous));
            return;
        }
        SnapshotFile entry;
        entry.Folder = current_;
        entry.Line = number;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string_view text = readings.front()[i];
            if (fields[i] == Field::Name) {
                entry.Name = text;
            } else if (fields[i] == Field::Size) {
                std::int64_t size = 0;
                std::from_chars(text.data(), text.data() + text.size(), size);
                entry.Facts.Size = size;
            } else {
                entry.Facts.DateText = text;
                entry.Facts.LocalTime = ParseListDate(text);
            }
        }
        snapshot_.Files.push_back(std::move(entry));
    }

    LineParser parser_;
    std::string separator_;
    std::string folderPrefix_;
    ListSnapshot snapshot_;
    std::uint32_t current_ = 0;
    std::size_t fileLines_ = 0;
};

} // namespace

bool LooksLikeTextList(std::string_view bytes)
{
    if (bytes.starts_with(kBom))
        bytes.remove_prefix(kBom.size());
    return bytes.starts_with(kHeaderLabelUtf8) || bytes.starts_with(kHeaderLabelCp932);
}

ListSnapshot ReadTextList(std::string_view bytes, std::string source,
                          const listing::ListingOptions& layout)
{
    // A Shift-JIS list is nearly never valid UTF-8, as its header label is not.
    const bool utf8 = bytes.starts_with(kBom) || platform::IsValidUtf8(bytes);
    if (bytes.starts_with(kBom))
        bytes.remove_prefix(kBom.size());
    if (bytes.empty())
        throw ListReadError(source + ": the file is empty");
    // A UTF-8 list is read where it lies; only Shift-JIS is converted.
    const std::string converted = utf8 ? std::string() : platform::Cp932ToUtf8(bytes);
    const std::string_view text = utf8 ? bytes : std::string_view(converted);
    TextListParser parser(std::move(source), layout, utf8);
    std::uint32_t number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        if (++number == 1)
            parser.Header(line);
        else
            parser.Line(line, number);
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return parser.Finish();
}

} // namespace quillrow::compare
