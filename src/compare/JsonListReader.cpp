#include "compare/JsonListReader.h"

#include "compare/CsvListReader.h"

#include <nlohmann/json.hpp>

namespace quillrow::compare {
namespace {

using Json = nlohmann::json;

// A missing member and one of another type both give an empty text, so callers need no check of
// their own.
std::string Text(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<std::int64_t> Number(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<std::int64_t>();
}

// The first checksum member, as "algorithm:hex".
std::string ChecksumOf(const Json& object)
{
    // The order is the preference: an object with both sha256 and xxh128 gives the sha256 one.
    for (const char* key : {"sha256", "xxh128", "checksum"}) {
        const std::string value = Text(object, key);
        if (!value.empty())
            return std::string(key) + ":" + value;
    }
    return {};
}

class JsonListParser {
public:
    explicit JsonListParser(std::string source)
    {
        snapshot_.Source = std::move(source);
        snapshot_.Kind = SnapshotKind::JsonLines;
        snapshot_.EncodingName = "UTF-8";
    }

    void Line(std::string_view line, std::uint32_t number)
    {
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            return;
        // With false, a syntax error gives a discarded value instead of an exception, so a bad
        // line can be noted and the read goes on.
        const Json object = Json::parse(line, nullptr, false);
        if (object.is_discarded() || !object.is_object()) {
            if (number == 1)
                throw ListReadError(snapshot_.Source + ": not a JSON Lines list: line 1 is not "
                                                       "a JSON object");
            snapshot_.Notes.push_back("line " + std::to_string(number) + ": not a JSON object");
            return;
        }
        const std::string kind = Text(object, "kind");
        if (kind == "list") {
            snapshot_.StartFolder = NormaliseName(Text(object, "path"));
            snapshot_.FolderIndex(*snapshot_.StartFolder);
        } else if (kind == "folder") {
            snapshot_.FolderIndex(NormaliseName(Text(object, "path")));
        } else if (kind == "file") {
            File(object, number);
        } else {
            snapshot_.Notes.push_back("line " + std::to_string(number) + ": unknown kind \"" +
                                      kind + "\"");
        }
    }

    ListSnapshot Finish() { return std::move(snapshot_); }

private:
    void File(const Json& object, std::uint32_t number)
    {
        const std::string path = NormaliseName(Text(object, "path"));
        const std::string name = NormaliseName(Text(object, "name"));
        // path is the folder's path, a '/' and the name.
        if (name.empty() || !path.ends_with(name) || path.size() <= name.size()) {
            snapshot_.Notes.push_back("line " + std::to_string(number) +
                                      ": a file without name or path; left out");
            return;
        }
        // "/a/b/c.txt" with the name "c.txt" leaves 10 - 5 - 1 = 4 characters, "/a/b"; "/c.txt"
        // leaves none, which stands for the root.
        std::string folder = path.substr(0, path.size() - name.size() - 1);
        if (folder.empty())
            folder = "/";
        SnapshotFile file;
        file.Folder = snapshot_.FolderIndex(folder);
        file.Line = number;
        file.Name = snapshot_.Texts.Keep(name);
        file.Facts.Size = Number(object, "size");
        file.Facts.DateText = snapshot_.Texts.Keep(Text(object, "date"));
        file.Facts.LocalTime = ParseListDate(file.Facts.DateText);
        file.Facts.UnixTime = Number(object, "mtime_unix");
        if (!file.Facts.UnixTime)
            file.Facts.UnixTime = ParseIsoTime(Text(object, "mtime"));
        file.Facts.Checksum = snapshot_.Texts.Keep(ChecksumOf(object));
        // One file with the fact is enough to set its flag for the list.
        snapshot_.HasSizes |= file.Facts.Size.has_value();
        snapshot_.HasDates |= object.contains("date") || object.contains("mtime");
        snapshot_.HasChecksums |= !file.Facts.Checksum.empty();
        snapshot_.Files.push_back(std::move(file));
    }

    ListSnapshot snapshot_;
};

} // namespace

bool LooksLikeJsonList(std::string_view bytes)
{
    // A plain prefix test on two spellings, so a space or a BOM before the brace makes it fail.
    return bytes.starts_with("{\"kind\":\"list\"") || bytes.starts_with("{\"kind\": \"list\"");
}

ListSnapshot ReadJsonList(std::string_view bytes, std::string source)
{
    JsonListParser parser(std::move(source));
    std::uint32_t number = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        // Blank lines are numbered too, so that notes match the lines of the input. A carriage
        // return stays on the line and counts as white space.
        parser.Line(bytes.substr(pos, end - pos), ++number);
        pos = end + 1;
    }
    return parser.Finish();
}

} // namespace quillrow::compare
