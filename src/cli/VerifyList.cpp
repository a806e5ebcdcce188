/*
 * Reads a saved list back into paths, sizes and digests. ReadVerifyList loads the whole file,
 * ReadAnyList picks a reader by how the content begins, and CSV and text lists are brought to
 * UTF-8 before they are split into fields. The CSV and text readers pass each checksum field
 * through Digest, which also settles the list's checksum kind, and report a bad row as a
 * UsageError naming it. NoChecksums is not a standard exception, so it passes through their
 * handlers up to ReadVerifyList, which words the message.
 */
#include "cli/VerifyList.h"

#include "cli/CliOptions.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <sstream>

namespace quillrow::cli {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// EVP_DecodeBlock writes three bytes for every four characters and counts padding as zero bytes,
// so the '=' signs at the end are counted and as many bytes cut off. "YWI=" decodes to 3 bytes,
// and taking off 1 for the padding leaves "ab".
std::string Unbase64(const std::string& text)
{
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    const int length = ::EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                         reinterpret_cast<const unsigned char*>(text.data()),
                                         static_cast<int>(text.size()));
    if (length < 0)
        throw std::runtime_error("bad base64");
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it)
        ++padding;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

// The raw path of an object: path_b64 where there is one.
std::string PathOf(const Json& object)
{
    if (object.contains("path_b64"))
        return Unbase64(object.at("path_b64").get<std::string>());
    return object.at("path").get<std::string>();
}

// The listing's text constants are in code page 932, while the content they are compared with is
// UTF-8 by then.
std::string Utf8(std::string_view cp932Text)
{
    return platform::Cp932ToUtf8(cp932Text);
}

bool IsHex(std::string_view text)
{
    // The cast is needed because isxdigit is undefined for negative values, which a plain char can
    // hold for bytes above 0x7F.
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    // An empty field is not a digest, although the loop finds nothing wrong with it.
    return !text.empty();
}

// The kind of a digest by its length in hex; None for anything else.
listing::ChecksumKind KindOfDigest(std::string_view digest)
{
    if (!IsHex(digest))
        return listing::ChecksumKind::None;
    // Two hex digits stand for a byte: 64 of them are the 256 bits of SHA-256, 32 the 128 bits of
    // XXH128.
    if (digest.size() == 64)
        return listing::ChecksumKind::Sha256;
    if (digest.size() == 32)
        return listing::ChecksumKind::Xxh128;
    return listing::ChecksumKind::None;
}

std::optional<std::int64_t> Number(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end has to be checked too:
    // "12 KB" gives 12 but stops at the space and is refused. A value too large for 64 bits comes
    // back as an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    // The slash is added only where it is lacking, so "/" and "a" give "/a" and not "//a", which
    // would not match the path found by the walk.
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

// A file's checksum field that holds no digest: the list has none.
struct NoChecksums {};

// One listed file's checksum field: its digest, nothing for the list's mark
// of an unreadable file; the list's kind is set by the first digest.
std::optional<std::string> Digest(std::string_view field, VerifyList& list)
{
    // The mark is tested before the kind, since it is not hex and would otherwise be taken for a
    // list without checksums. It leaves list.Kind as it was.
    if (field == Utf8(listing::texts::kUnreadable))
        return std::nullopt;
    const listing::ChecksumKind kind = KindOfDigest(field);
    if (kind == listing::ChecksumKind::None)
        throw NoChecksums();
    // The verify command computes one kind of checksum for the whole list, so a second kind cannot
    // be accepted. The readers catch this error and name the row or line.
    if (list.Kind != listing::ChecksumKind::None && kind != list.Kind)
        throw std::runtime_error("checksums of two kinds");
    list.Kind = kind;
    return std::string(field);
}

// Each line is parsed on its own: a "list" object gives the start folder, "file" objects give the
// entries, and other kinds are passed over. A missing key or a value of the wrong type raises a
// Json::exception, which becomes a usage error with the line number.
VerifyList ReadJsonLines(const std::string& listPath, const std::string& content)
{
    VerifyList list;
    std::istringstream in(content);
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        try {
            const Json object = Json::parse(line);
            const std::string kind = object.at("kind").get<std::string>();
            if (kind == "list")
                list.Start = PathOf(object);
            if (kind != "file")
                continue;
            VerifyFile file{PathOf(object), object.at("size").get<std::int64_t>(), std::nullopt};
            for (const auto checksum :
                 {listing::ChecksumKind::Sha256, listing::ChecksumKind::Xxh128}) {
                const std::string key(listing::ChecksumName(checksum));
                if (!object.contains(key))
                    continue;
                // The key alone sets the kind, even when its value is null. Such an entry keeps an
                // empty Digest, as for a file that was unreadable when listed.
                list.Kind = checksum;
                if (!object.at(key).is_null())
                    file.Digest = object.at(key).get<std::string>();
            }
            list.Files.push_back(std::move(file));
        } catch (const Json::exception& error) {
            throw UsageError(listPath + ": line " + std::to_string(number) +
                             " is not a JSON Lines list entry (" + error.what() + ")");
        }
    }
    // Without a start folder there would be nothing to walk for new files.
    if (list.Start.empty())
        throw UsageError(listPath + ": not a list made with --format json");
    return list;
}

// RFC 4180 rows: quoted fields may hold commas, quotes (doubled) and line
// breaks; rows end in CR LF or LF.
std::vector<std::vector<std::string>> CsvRows(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, fieldStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Within quotes only the quote character is special: doubled it stands for itself,
            // single it ends the quoted part. The field "a""b" is read as a"b, while commas and
            // line breaks are kept as text.
            if (c != '"')
                field.push_back(c);
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field.push_back(text[++i]);
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
            fieldStarted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            // The field was moved from, so it is cleared to a known state before it is filled
            // again.
            field.clear();
            // A comma promises another field, even an empty one: the text "a," without a line end
            // still gives a row of two fields.
            fieldStarted = true;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            // The LF of a CR LF pair is skipped here so that it does not end a second, empty row.
            // A CR without LF after it never gets here and stays part of the field.
            if (c == '\r')
                ++i;
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            fieldStarted = false;
        } else {
            field.push_back(c);
            fieldStarted = true;
        }
    }
    // The last row may lack a line end. When the text does end in a line break, fieldStarted is
    // false and the field empty, so no extra row is added.
    if (fieldStarted || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The longest folder path that holds every one given.
std::string CommonFolder(const std::vector<std::string>& folders)
{
    if (folders.empty())
        return {};
    // Starts from the first folder and cuts off one name at a time until the rest holds each
    // folder in turn. The character after the prefix has to be a slash, so "/a/b" does not hold
    // "/a/bc"; those two give "/a".
    std::string common = folders.front();
    for (const std::string& folder : folders) {
        while (!(folder == common ||
                 (folder.starts_with(common) && (common == "/" || folder[common.size()] == '/')))) {
            const std::size_t slash = common.rfind('/');
            // A slash at position 0 is the root and is kept: "/a" and "/b" give "/", not an empty
            // path.
            common.resize(slash == 0 ? 1 : slash);
        }
    }
    return common;
}

VerifyList ReadCsv(const std::string& listPath, const std::string& text)
{
    const auto rows = CsvRows(text);
    // There is a first row, since ReadAnyList comes here only for text that begins with column
    // headings.
    const std::vector<std::string>& header = rows.front();
    // Columns are found by their heading in either language, so their order in the file does not
    // matter.
    auto column = [&](std::string_view english, std::string_view japanese) {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == english || header[i] == japanese)
                return i;
        throw UsageError(listPath + ": the CSV list has no column " + std::string(english));
    };
    const std::size_t folderAt = column("folder", "フォルダ"),
                      nameAt = column("name", "ファイル名"), kindAt = column("kind", "種類"),
                      sizeAt = column("size", "ファイルサイズ");
    std::size_t checksumAt = 0;
    // Looked up apart from the others because its absence means a list made without checksums,
    // which gets a message of its own.
    try {
        checksumAt = column("checksum", "チェックサム");
    } catch (const UsageError&) {
        throw NoChecksums();
    }
    VerifyList list;
    std::vector<std::string> folders;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        // The length is tested first so that the positions taken from the header are valid in this
        // row. Short rows, such as the single empty field of a blank line, and rows of other kinds
        // are passed over.
        if (row.size() < header.size() || row[kindAt] != "file")
            continue;
        const auto size = Number(row[sizeAt]);
        try {
            if (!size)
                throw std::runtime_error("no size");
            list.Files.push_back(
                {JoinPath(row[folderAt], row[nameAt]), *size, Digest(row[checksumAt], list)});
        } catch (const std::runtime_error&) {
            // This counts rows with the header as row 1, not lines of the file, because a quoted
            // field may hold line breaks.
            throw UsageError(listPath + ": row " + std::to_string(r + 1) +
                             " is not a file row of a list with checksums");
        }
        // Comparing with the previous row alone keeps the vector short. A folder that comes up
        // again later is added twice, which does not alter the common folder.
        if (folders.empty() || folders.back() != row[folderAt])
            folders.push_back(row[folderAt]);
    }
    list.Start = CommonFolder(folders);
    return list;
}

// The separator of a text list's file lines: what stands between the size
// and the checksum (or the unreadable mark) at the end of a line that also
// starts with it. Empty when no line has that form.
std::string TextSeparator(const std::vector<std::string>& lines)
{
    const std::string unreadable = Utf8(listing::texts::kUnreadable);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        std::size_t end = line.size();
        if (line.ends_with(unreadable)) {
            end -= unreadable.size();
        } else {
            // When the whole line is hex, find_last_not_of returns npos and adding 1 wraps to 0.
            // The separator is then empty and the line is not used.
            const std::size_t hexAt = line.find_last_not_of("0123456789abcdef") + 1;
            if (KindOfDigest(line.substr(hexAt)) == listing::ChecksumKind::None)
                continue;
            end = hexAt;
        }
        // Walks back from the checksum to the last digit of the size. In " | a | 2001/02/03 | 12 |
        // " followed by a digest, it stops after the 2 of 12 and finds " | ", which also starts
        // the line.
        std::size_t start = end;
        while (start > 0 && !std::isdigit(static_cast<unsigned char>(line[start - 1])))
            --start;
        const std::string_view separator = line.substr(start, end - start);
        if (!separator.empty() && start > 0 && line.starts_with(separator))
            return std::string(separator);
    }
    return {};
}

// A folder line's path: with folder totals the line ends in four numbers.
std::string_view FolderOfLine(std::string_view line, std::string_view separator)
{
    // Cuts one number off the end in each round. With the separator ", " the line "/x, 1, 2, 3, 4"
    // gives "/x", while "/x, 7" has too few numbers and is returned whole, so a folder name that
    // ends like a number survives.
    std::string_view rest = line;
    for (int numbers = 0; numbers < 4; ++numbers) {
        const std::size_t at = rest.rfind(separator);
        if (at == std::string_view::npos || !Number(rest.substr(at + separator.size())))
            return line;
        rest = rest.substr(0, at);
    }
    return rest;
}

// A text list's file line read from its end: separator, checksum;
// separator, size; separator, date; what is left after the leading
// separator is the name, so a name may hold the separator.
VerifyList ReadTextList(const std::string& listPath, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) // CR LF line ends
            line.pop_back();
        lines.push_back(line);
    }
    const std::string label = Utf8(listing::texts::kHeaderLabel);
    if (lines.empty() || !lines.front().starts_with(label))
        throw UsageError(listPath + ": not a list made by quillrow");
    VerifyList list;
    // The rest of the header line after the label is the start folder.
    list.Start = lines.front().substr(label.size());
    const std::string separator = TextSeparator(lines);
    if (separator.empty())
        throw NoChecksums();
    const std::string totalsLabel = Utf8(listing::texts::kTotalsLabel);
    // Files listed before any folder line belong to the start folder.
    std::string folder = list.Start;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        // The filter line can only be the second one; it is passed over so that it is not taken
        // for a folder.
        if (n == 1 && line.starts_with("フィルタ： "))
            continue;
        // File lines begin with the separator. Any other line names the folder of the file lines
        // after it, except a totals line at the very end.
        if (!line.starts_with(separator)) {
            if (!(line.starts_with(totalsLabel + separator) && n + 1 == lines.size()))
                folder = FolderOfLine(line, separator);
            continue;
        }
        try {
            // With the separator "," the line ",a,b,D,12,H" has checksumAt 9, sizeAt 6 and dateAt
            // 4. The size is the 2 characters from 7, "12", and the name the 3 characters from 1,
            // "a,b".
            const std::size_t checksumAt = line.rfind(separator);
            // Each search starts one before the last match. A match at 0 is handled apart, because
            // 0 - 1 would wrap and search the whole line again.
            const std::size_t sizeAt =
                checksumAt == 0 ? std::string_view::npos : line.rfind(separator, checksumAt - 1);
            const std::size_t dateAt = sizeAt == std::string_view::npos || sizeAt == 0
                                           ? std::string_view::npos
                                           : line.rfind(separator, sizeAt - 1);
            // A date separator within the leading one leaves no room for a name, and the length of
            // the name below would wrap round.
            if (dateAt == std::string_view::npos || dateAt < separator.size())
                throw std::runtime_error("short line");
            const auto size = Number(
                line.substr(sizeAt + separator.size(), checksumAt - sizeAt - separator.size()));
            if (!size)
                throw std::runtime_error("no size");
            const std::string_view name = line.substr(separator.size(), dateAt - separator.size());
            list.Files.push_back({JoinPath(folder, name), *size,
                                  Digest(line.substr(checksumAt + separator.size()), list)});
        } catch (const std::runtime_error&) {
            throw UsageError(listPath + ": line " + std::to_string(n + 1) +
                             " is not a file line of a list with checksums in the default field "
                             "order");
        }
    }
    return list;
}

// JSON Lines, CSV or the text list, by the file's first line. CSV and the
// text list are UTF-8 (with or without a byte order mark) or code page 932.
VerifyList ReadAnyList(const std::string& listPath, std::string& content)
{
    // JSON is told first and left as it is, so the bytes of its paths do not go through a
    // conversion.
    if (!content.empty() && content.front() == '{')
        return ReadJsonLines(listPath, content);
    // The mark settles that the text is UTF-8 and is removed, since the first heading or label
    // would not match with it in front. Text without a mark is converted only when it is not valid
    // UTF-8; plain ASCII reads the same either way.
    if (content.starts_with(kByteOrderMark))
        content.erase(0, kByteOrderMark.size());
    else if (!platform::IsValidUtf8(content))
        content = platform::Cp932ToUtf8(content);
    const std::string firstLine = content.substr(0, content.find('\n'));
    if (firstLine.starts_with("folder,name,") || firstLine.starts_with("フォルダ,ファイル名,"))
        return ReadCsv(listPath, content);
    return ReadTextList(listPath, content);
}

} // namespace

VerifyList ReadVerifyList(const std::string& listPath)
{
    std::ifstream in(listPath, std::ios::binary);
    if (!in)
        throw UsageError(listPath + ": " + std::strerror(errno));
    // The file was opened in binary mode and is read whole, so the readers see its line ends as
    // they are.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    VerifyList list;
    try {
        list = ReadAnyList(listPath, content);
    } catch (const NoChecksums&) {
        throw UsageError(listPath + ": the list has no checksums (make it with --checksum)");
    }
    // Catches lists in which no entry told the kind, such as JSON Lines without a checksum key. A
    // list with no files at all is let through if its reader accepted it.
    if (list.Kind == listing::ChecksumKind::None && !list.Files.empty())
        throw UsageError(listPath + ": the list has no checksums (make it with --checksum)");
    return list;
}

} // namespace quillrow::cli
