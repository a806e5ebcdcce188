#include "compare/TextListReader.h"

#include "compare/Utf8Check.h"
#include "listing/FileLine.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace quillrow::compare {
namespace {

using Field = listing::LineLayout::Field;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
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
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The readings of a file line: for each, the text of every field.
class LineParser {
public:
    LineParser(std::vector<Field> fields, std::string separator)
        : fields_(std::move(fields)),
          separator_(std::move(separator)),
          texts_(fields_.size())
    {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i] == Field::Name)
                name_ = i;
    }

    const std::vector<Field>& Fields() const { return fields_; }

    // The local time of a date text of the last line read: parsed once, when
    // it was found to fit.
    std::optional<std::int64_t> DateOf(std::string_view text) const
    {
        if (text.data() == lastDate_.data() && text.size() == lastDate_.size())
            return lastTime_;
        return ParseListDate(text);
    }

    // Every reading of the line, one after another, each as the field texts
    // in field order; readings holds Fields().size() texts per reading. It is
    // reused from line to line, so that a line costs no allocation.
    void Readings(std::string_view line, std::vector<std::string_view>& readings)
    {
        readings.clear();
        Before(line, 0, 0, readings);
    }

private:
    bool Fits(Field field, std::string_view text)
    {
        if (field == Field::Size)
            return IsSizeText(text);
        if (text == kDateUnavailableUtf8)
            return true;
        const auto time = ParseListDate(text);
        if (!time)
            return false;
        lastDate_ = text;
        lastTime_ = *time;
        return true;
    }

    bool SeparatorAt(std::string_view line, std::size_t pos) const
    {
        if (pos + separator_.size() > line.size())
            return false;
        return separator_.size() == 1
                   ? line[pos] == separator_[0]
                   : std::memcmp(line.data() + pos, separator_.data(), separator_.size()) == 0;
    }

    // The fields before the name, from the left: each is the separator and a
    // text that fits the field. Only a text followed by the separator can be
    // one, so only those are tried.
    void Before(std::string_view line, std::size_t field, std::size_t pos,
                std::vector<std::string_view>& readings)
    {
        if (!SeparatorAt(line, pos))
            return;
        pos += separator_.size();
        if (field == name_) {
            After(line, fields_.size(), line.size(), pos, readings);
            return;
        }
        for (std::size_t length = 1; length <= kLongestFact && pos + length <= line.size();
             ++length) {
            if (!SeparatorAt(line, pos + length))
                continue;
            const std::string_view text = line.substr(pos, length);
            if (Fits(fields_[field], text)) {
                texts_[field] = text;
                Before(line, field + 1, pos + length, readings);
            }
        }
    }

    // The fields after the name, from the right end; what is left between
    // nameStart and end is the name.
    void After(std::string_view line, std::size_t field, std::size_t end, std::size_t nameStart,
               std::vector<std::string_view>& readings)
    {
        if (field == name_ + 1) {
            if (end > nameStart) {
                texts_[name_] = line.substr(nameStart, end - nameStart);
                readings.insert(readings.end(), texts_.begin(), texts_.end());
            }
            return;
        }
        const std::size_t index = field - 1;
        // The field's text starts after a separator, at most kLongestFact
        // before end and after the name's first character.
        const std::size_t lowest =
            std::max(nameStart + separator_.size(), end > kLongestFact ? end - kLongestFact : 0);
        for (std::size_t start = end; start-- > lowest;) {
            start = PreviousSeparatorEnd(line, lowest, start);
            if (start < lowest)
                break;
            const std::string_view text = line.substr(start, end - start);
            if (Fits(fields_[index], text)) {
                texts_[index] = text;
                After(line, field - 1, start - separator_.size(), nameStart, readings);
            }
        }
    }

    // The last position from at down to lowest (lowest - 1 when none) that a
    // separator ends at; a one-character separator is found by memrchr.
    std::size_t PreviousSeparatorEnd(std::string_view line, std::size_t lowest,
                                     std::size_t at) const
    {
        if (separator_.size() != 1) {
            while (at >= lowest && !SeparatorAt(line, at - separator_.size()))
                --at;
            return at;
        }
        const char* first = line.data() + lowest - 1;
        const void* found = ::memrchr(first, separator_[0], at - lowest + 1);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - line.data()) + 1
                     : lowest - 1;
    }

    std::vector<Field> fields_;
    std::string separator_;
    std::size_t name_ = 0;
    std::vector<std::string_view> texts_; // the reading being made
    std::string_view lastDate_;           // the last date text that fitted
    std::int64_t lastTime_ = 0;           // and its local time
};

class TextListParser {
public:
    TextListParser(std::string source, const listing::ListingOptions& layout, bool utf8,
                   std::shared_ptr<const void> text, std::size_t lines)
        : parser_(FieldsOf(layout), platform::Cp932ToUtf8(listing::SeparatorText(layout)))
    {
        snapshot_.Source = std::move(source);
        snapshot_.Texts.Hold(std::move(text));
        snapshot_.Files.reserve(lines);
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
        const bool file = line.starts_with(separator_);
        if (file) {
            FileLine(line, number);
            return;
        }
        const bool folder = line.starts_with(folderPrefix_) && line.size() > folderPrefix_.size();
        if (folder) {
            current_ = snapshot_.FolderIndex(std::string(line));
            return;
        }
        Note(number, "neither a folder line nor a file line");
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
        parser_.Readings(line, readings_);
        const auto& fields = parser_.Fields();
        const std::size_t count = readings_.size() / fields.size();
        if (count == 0) {
            Note(number, "does not fit the fields given (--order, --fields, --sep)");
            return;
        }
        if (count > 1) {
            AmbiguousLine ambiguous{current_, number, {}};
            for (std::size_t reading = 0; reading < count; ++reading) {
                for (std::size_t i = 0; i < fields.size(); ++i)
                    if (fields[i] == Field::Name)
                        ambiguous.Names.emplace_back(readings_[reading * fields.size() + i]);
            }
            std::string why = "the name holds the separator and the line reads several ways:";
            for (const auto& name : ambiguous.Names)
                why += " \"" + name + "\"";
            Note(number, why + "; not compared");
            snapshot_.Ambiguous.push_back(std::move(ambiguous));
            return;
        }
        // The texts stay where they are: the snapshot holds the list's bytes.
        SnapshotFile entry;
        entry.Folder = current_;
        entry.Line = number;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string_view text = readings_[i];
            if (fields[i] == Field::Name) {
                entry.Name = text;
            } else if (fields[i] == Field::Size) {
                std::int64_t size = 0;
                std::from_chars(text.data(), text.data() + text.size(), size);
                entry.Facts.Size = size;
            } else {
                entry.Facts.DateText = text;
                entry.Facts.LocalTime = parser_.DateOf(text);
            }
        }
        snapshot_.Files.push_back(entry);
    }

    LineParser parser_;
    std::vector<std::string_view> readings_;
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
    return bytes.starts_with(kHeaderLabelUtf8) || bytes.starts_with(listing::texts::kHeaderLabel);
}

ListSnapshot ReadTextList(const HeldBytes& held, std::string source,
                          const listing::ListingOptions& layout)
{
    std::string_view bytes = held.Bytes;
    // A Shift-JIS list is nearly never valid UTF-8, as its header label is not.
    const bool utf8 = bytes.starts_with(kBom) || IsUtf8List(bytes);
    if (bytes.starts_with(kBom))
        bytes.remove_prefix(kBom.size());
    if (bytes.empty())
        throw ListReadError(source + ": the file is empty");
    // A UTF-8 list is read where it lies; only Shift-JIS is converted.
    const HeldBytes text = utf8 ? held : HoldString(platform::Cp932ToUtf8(bytes));
    if (utf8)
        bytes = text.Bytes.substr(text.Bytes.size() - bytes.size());
    else
        bytes = text.Bytes;
    // A file per line at most: room for them at once spares copying them
    // while the list grows.
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    TextListParser parser(std::move(source), layout, utf8, text.Owner, lines);
    std::uint32_t number = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // The line ends at CR LF, LF or CR, whichever comes first.
        const char* start = bytes.data() + pos;
        const std::size_t rest = bytes.size() - pos;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', rest));
        const std::size_t toLf = lf ? static_cast<std::size_t>(lf - start) : rest;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', toLf));
        const std::size_t end = pos + (cr ? static_cast<std::size_t>(cr - start) : toLf);
        const std::string_view line = bytes.substr(pos, end - pos);
        if (++number == 1)
            parser.Header(line);
        else
            parser.Line(line, number);
        pos =
            end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return parser.Finish();
}

ListSnapshot ReadTextList(std::string_view bytes, std::string source,
                          const listing::ListingOptions& layout)
{
    return ReadTextList(HoldCopy(bytes), std::move(source), layout);
}

} // namespace quillrow::compare
