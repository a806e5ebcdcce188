/*
 * Writes a comparison result as text, CSV or JSON Lines, building the whole report in memory and
 * returning it. WriteReport picks the form; each writer goes through the differences in the order
 * given and leaves the result unchanged. The text report groups them under folder headings with
 * Japanese wording, while CSV and JSON share the fixed English words of KindWord and ChangedWords.
 */
#include "compare/ComparisonReport.h"

#include <nlohmann/json.hpp>

namespace quillrow::compare {
namespace {

// An unknown size gives an empty text, which keeps it apart from a size of 0.
std::string SizeText(const FileFacts& facts)
{
    return facts.Size ? std::to_string(*facts.Size) : std::string();
}

// An empty folder stands for the start folder itself and gets a title in words, so that its
// heading is not a blank line.
std::string FolderTitle(const std::string& folder)
{
    return folder.empty() ? std::string("(検索指定ディレクトリ)") : folder;
}

// Each fact brings its own two leading spaces, so the result can be put straight after a name and
// is empty when nothing is known.
std::string FactsText(const FileFacts& facts)
{
    std::string text;
    if (!facts.DateText.empty())
        text += "  " + facts.DateText;
    if (facts.Size)
        text += "  " + std::to_string(*facts.Size);
    return text;
}

const char* KindWord(DifferenceKind kind)
{
    switch (kind) {
    case DifferenceKind::Added: return "added";
    case DifferenceKind::Removed: return "removed";
    case DifferenceKind::Changed: return "changed";
    case DifferenceKind::Moved: return "moved";
    case DifferenceKind::Unsure: return "unsure";
    }
    return "";
}

// Joins the words of the set bits in a fixed order: size and checksum together give
// "size;checksum". The semicolon does not make CsvField quote the field, as a comma would.
std::string ChangedWords(unsigned changed)
{
    std::string words;
    for (const auto& [bit, word] :
         {std::pair{KSizeChanged, "size"}, std::pair{KDateChanged, "date"},
          std::pair{KChecksumChanged, "checksum"}}) {
        if ((changed & bit) != 0)
            words += (words.empty() ? "" : ";") + std::string(word);
    }
    return words;
}

// Only a field with a comma, quote, line break or tab is quoted, and quotes inside it are doubled:
// a"b becomes "a""b".
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n\t") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + '"';
}

std::string Line(const Difference& difference)
{
    // Folders are handled before the switch because they have one form of line, with the folder's
    // title in place of a name. Any kind but Added gets the minus sign.
    if (difference.IsFolder)
        return std::string(difference.Kind == DifferenceKind::Added ? "+ " : "- ") + "[フォルダ] " +
               FolderTitle(difference.Folder);
    switch (difference.Kind) {
    case DifferenceKind::Added: return "+ " + difference.Name + FactsText(difference.New);
    case DifferenceKind::Removed: return "- " + difference.Name + FactsText(difference.Old);
    case DifferenceKind::Changed: return "* " + difference.Name + "  " + ChangeText(difference);
    case DifferenceKind::Moved:
        return "> " + difference.Name + "  " + FolderTitle(difference.OldFolder) + " から移動";
    case DifferenceKind::Unsure:
        return "? " + difference.Name + "  (他方のリストの曖昧な行に当たる可能性あり)";
    }
    return {};
}

} // namespace

std::string_view KindLabel(DifferenceKind kind)
{
    switch (kind) {
    case DifferenceKind::Added: return "追加";
    case DifferenceKind::Removed: return "削除";
    case DifferenceKind::Changed: return "変更";
    case DifferenceKind::Moved: return "移動";
    case DifferenceKind::Unsure: return "不明";
    }
    return {};
}

// Lists what changed as old and new values, joined by commas. Sizes 10 and 20 with only the size
// bit set give "サイズ 10 → 20"; a side without a known size is left blank.
std::string ChangeText(const Difference& difference)
{
    std::string text;
    const auto add = [&text](const std::string& part) {
        text += (text.empty() ? "" : ", ") + part;
    };
    if ((difference.Changed & KSizeChanged) != 0)
        add("サイズ " + SizeText(difference.Old) + " → " + SizeText(difference.New));
    if ((difference.Changed & KDateChanged) != 0)
        add("日付 " + difference.Old.DateText + " → " + difference.New.DateText);
    if ((difference.Changed & KChecksumChanged) != 0)
        add("チェックサム " + difference.Old.Checksum + " → " + difference.New.Checksum);
    return text;
}

std::string ReportText(const ComparisonResult& result)
{
    const auto& counts = result.Counts;
    std::string text;
    text +=
        "旧: " + result.OldSource + " (" + result.OldDescription + ", " + result.OldStart + ")\n";
    text +=
        "新: " + result.NewSource + " (" + result.NewDescription + ", " + result.NewStart + ")\n";
    text += "ファイル: 追加 " + std::to_string(counts.Added) + ", 削除 " +
            std::to_string(counts.Removed) + ", 変更 " + std::to_string(counts.Changed) +
            ", 移動 " + std::to_string(counts.Moved) + ", 不明 " + std::to_string(counts.Unsure) +
            ", 同じ " + std::to_string(counts.Unchanged) + "\n";
    text += "フォルダ: 追加 " + std::to_string(counts.FoldersAdded) + ", 削除 " +
            std::to_string(counts.FoldersRemoved) + "\n";
    if (result.Same())
        text += "違いはありません。\n";
    // Null means that no heading has been written yet. An empty string could not say that, since
    // it is the start folder's own name and its heading would be left out.
    const std::string* folder = nullptr;
    for (const auto& difference : result.Differences) {
        // A heading is written whenever the folder differs from the one before, so differences of
        // one folder have to stand together to share a heading. The pointer refers into
        // result.Differences, which stays unchanged during the loop.
        if (folder == nullptr || *folder != difference.Folder) {
            folder = &difference.Folder;
            text += "\n" + FolderTitle(difference.Folder) + "\n";
        }
        text += "  " + Line(difference) + "\n";
    }
    if (!result.NotCompared.empty()) {
        text += "\n比較できなかった項目:\n";
        for (const auto& item : result.NotCompared)
            text += "  " + item + "\n";
    }
    if (!result.Notes.empty()) {
        text += "\n注意:\n";
        for (const auto& note : result.Notes)
            text += "  " + note + "\n";
    }
    return text;
}

std::string ReportCsv(const ComparisonResult& result)
{
    std::string text = "kind,type,folder,name,old_folder,changed,old_size,new_size,old_date,"
                       "new_date,old_checksum,new_checksum\r\n";
    for (const auto& d : result.Differences) {
        // The twelve values stand in the order of the header names above; a new column has to be
        // added at the same place in both.
        const std::string fields[] = {KindWord(d.Kind), d.IsFolder ? "folder" : "file",
                                      d.Folder,         d.Name,
                                      d.OldFolder,      ChangedWords(d.Changed),
                                      SizeText(d.Old),  SizeText(d.New),
                                      d.Old.DateText,   d.New.DateText,
                                      d.Old.Checksum,   d.New.Checksum};
        // The comma goes before each field but the first, so empty fields keep their place and
        // each row has the same number of columns.
        for (std::size_t i = 0; i < std::size(fields); ++i)
            text += (i == 0 ? "" : ",") + CsvField(fields[i]);
        text += "\r\n";
    }
    return text;
}

std::string ReportJson(const ComparisonResult& result)
{
    using Json = nlohmann::ordered_json;
    const auto& counts = result.Counts;
    // ordered_json keeps the keys in the order they are inserted, so the output follows the order
    // written here.
    Json summary = {{"kind", "summary"},
                    {"old", result.OldSource},
                    {"new", result.NewSource},
                    {"old_start", result.OldStart},
                    {"new_start", result.NewStart},
                    {"added", counts.Added},
                    {"removed", counts.Removed},
                    {"changed", counts.Changed},
                    {"moved", counts.Moved},
                    {"unsure", counts.Unsure},
                    {"unchanged", counts.Unchanged},
                    {"folders_added", counts.FoldersAdded},
                    {"folders_removed", counts.FoldersRemoved},
                    {"not_compared", result.NotCompared},
                    {"notes", result.Notes}};
    const auto dump = [](const Json& json) {
        // An indent of -1 puts each object on a single line, as JSON Lines need. Names may hold
        // bytes that are not UTF-8; the replace handler writes a replacement character for them,
        // where the default would throw.
        return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    };
    std::string text = dump(summary);
    // Facts that are not known are left out of the object, so a reader can tell a missing size
    // from a size of 0.
    const auto facts = [](const FileFacts& f) {
        Json json = Json::object();
        if (f.Size)
            json["size"] = *f.Size;
        if (!f.DateText.empty())
            json["date"] = f.DateText;
        if (f.UnixTime)
            json["mtime_unix"] = *f.UnixTime;
        if (!f.Checksum.empty())
            json["checksum"] = f.Checksum;
        return json;
    };
    for (const auto& d : result.Differences) {
        Json line = {{"kind", KindWord(d.Kind)},
                     {"type", d.IsFolder ? "folder" : "file"},
                     {"folder", d.Folder}};
        // A folder's line ends with its path; name, changes and facts are written for files only.
        if (!d.IsFolder) {
            line["name"] = d.Name;
            if (d.Kind == DifferenceKind::Moved)
                line["old_folder"] = d.OldFolder;
            if (d.Changed != 0)
                line["changed"] = ChangedWords(d.Changed);
            // An added file has no old side and a removed one no new side. The other kinds carry
            // both, even where an object turns out empty.
            if (d.Kind != DifferenceKind::Added)
                line["old"] = facts(d.Old);
            if (d.Kind != DifferenceKind::Removed)
                line["new"] = facts(d.New);
        }
        text += dump(line);
    }
    return text;
}

std::string WriteReport(const ComparisonResult& result, ReportFormat format)
{
    // There is no default case, so a compiler can warn when a new format is not handled. A value
    // outside the enumeration gives an empty report.
    switch (format) {
    case ReportFormat::Text: return ReportText(result);
    case ReportFormat::Csv: return ReportCsv(result);
    case ReportFormat::Json: return ReportJson(result);
    }
    return {};
}

} // namespace quillrow::compare
