/*
 * Turns list entries into JSON objects, one a line, collected in buffer_ and handed to the output
 * in large pieces. Begin writes the describing object, Add one object per entry, and End whatever
 * is still buffered, so output without End may lack its tail. The member writers append straight
 * to buffer_ and put a comma before their key, which works because an object opens with its "kind"
 * member. The escaped path of the current folder is kept between files, so that only the file name
 * needs escaping.
 */
#include "listing/JsonLinesFormat.h"

#include "listing/FileChecksum.h"
#include "listing/ListText.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace quillrow::listing {
namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

// Whether any of eight bytes is below 0x20, '"' or '\\' (the word tests of
// "Bit Twiddling Hacks": a byte below n, a byte equal to a given one).
bool NeedsEscapeIn8(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    auto hasZero = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    // Masking with ~word drops bytes of 0x80 and above, so multi-byte UTF-8 passes unescaped. For
    // 0x1F the subtraction gives 0xFF and the high bit marks it; for 'A' (0x41) it gives 0x21 and
    // nothing is marked. A borrow can mark a wrong neighbour only when a lower byte really
    // matched, so the yes or no answer stays exact.
    const std::uint64_t below20 = (word - kOnes * 0x20) & ~word & kHighs;
    return (below20 | hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\'))) != 0;
}

} // namespace

JsonLinesFormat::JsonLinesFormat(ByteOutput& out, int checksum)
    : out_(out),
      dates_(ListTextOf(texts::kDateUnavailable, ListEncoding::Utf8))
{
    if (checksum != 0)
        checksumKey_ =
            ",\"" + std::string(ChecksumName(static_cast<ChecksumKind>(checksum))) + "\":";
    // The size is checked only after a whole object, so the buffer passes the limit by part of
    // one; the extra room spares a reallocation for objects of usual length.
    buffer_.reserve(kFlushBytes + 4096);
}

void JsonLinesFormat::String(std::string_view utf8)
{
    buffer_.push_back('"');
    Escaped(utf8);
    buffer_.push_back('"');
}

// Runs of characters that need no escape are copied whole.
void JsonLinesFormat::Escaped(std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t run = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Eight characters at a time while none needs an escape.
        while (i + 8 <= utf8.size() && !NeedsEscapeIn8(utf8.data() + i))
            i += 8;
        // The skip by eights can land exactly on the end, where there is no character left to
        // read.
        if (i == utf8.size())
            break;
        const char c = utf8[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && c != '"' && c != '\\')
            continue;
        // Copies the pending run up to this character, then restarts the run after it. For a"b
        // this appends a, then the escaped quote, and b follows with the final copy below.
        buffer_.append(utf8.data() + run, i - run);
        run = i + 1;
        if (c == '"' || c == '\\') {
            buffer_.push_back('\\');
            buffer_.push_back(c);
        } else {
            switch (c) {
            case '\n': buffer_.append("\\n"); break;
            case '\r': buffer_.append("\\r"); break;
            case '\t': buffer_.append("\\t"); break;
            default:
                buffer_.append("\\u00");
                buffer_.push_back(kHex[byte >> 4]);
                buffer_.push_back(kHex[byte & 15]);
            }
        }
    }
    buffer_.append(utf8.data() + run, utf8.size() - run);
}

void JsonLinesFormat::TextMember(std::string_view key, std::string_view bytes)
{
    buffer_.append(",\"").append(key).append("\":");
    if (platform::IsValidUtf8(bytes)) {
        String(bytes);
        return;
    }
    String(Utf8Text(bytes));
    // Base64 text holds no character that JSON escapes, so it goes between the quotes as it is.
    buffer_.append(",\"").append(key).append("_b64\":\"").append(Base64(bytes)).append("\"");
}

// A file's "path" and "name". The escaped folder part of the path is kept
// from the folder's first file; names that are not valid UTF-8 take the
// general way, with their bytes in base64.
void JsonLinesFormat::FilePathAndName(std::string_view folder, std::string_view name)
{
    if (folder != folderNative_) {
        folderNative_.assign(folder);
        folderValid_ = platform::IsValidUtf8(folder);
        folderEscaped_.clear();
        if (folderValid_) {
            // Escaped writes only to buffer_, so the buffers trade places for the call: the
            // folder's text lands in folderEscaped_, and the second swap brings the unfinished
            // object back.
            std::swap(buffer_, folderEscaped_);
            Escaped(platform::ChildPath(folder, ""));
            std::swap(buffer_, folderEscaped_);
        }
    }
    // An invalid name makes the full path invalid as well, so both members then get their raw
    // bytes; with only the folder invalid, the name stays plain.
    if (!folderValid_ || !platform::IsValidUtf8(name)) {
        TextMember("path", platform::ChildPath(folder, name));
        TextMember("name", name);
        return;
    }
    buffer_.append(",\"path\":\"").append(folderEscaped_);
    Escaped(name);
    buffer_.append("\",\"name\":");
    String(name);
}

void JsonLinesFormat::Number(std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end);
}

void JsonLinesFormat::FlushIfFull()
{
    // Called between objects, so a write from here ends with a complete line.
    if (buffer_.size() >= kFlushBytes) {
        out_.Write(buffer_);
        buffer_.clear();
    }
}

void JsonLinesFormat::Begin(std::string_view startFolder, std::time_t made)
{
    buffer_.append("{\"kind\":\"list\"");
    TextMember("path", startFolder);
    std::string iso;
    if (AppendIsoTime(iso, made)) {
        buffer_.append(",\"made\":");
        String(iso);
        buffer_.append(",\"made_unix\":");
        Number(made);
    }
    // The filters belong to this first object, so SetFilters has to come before Begin to have an
    // effect.
    if (!filters_.empty()) {
        buffer_.append(",\"filters\":");
        String(Utf8Text(filters_));
    }
    buffer_.append("}\n");
}

void JsonLinesFormat::Add(const ListEntry& entry)
{
    if (entry.What == ListEntry::Kind::Totals) {
        buffer_.append("{\"kind\":\"totals\"");
        TextMember("path", entry.Folder);
        buffer_.append(",\"files\":");
        // A totals entry without totals attached is written with zeros, whereas a folder entry
        // without them leaves the members out.
        Number(entry.Totals ? entry.Totals->Files : 0);
        buffer_.append(",\"bytes\":");
        Number(entry.Totals ? entry.Totals->Bytes : 0);
        buffer_.append("}\n");
        return;
    }
    const bool folder = entry.What == ListEntry::Kind::Folder;
    buffer_.append(folder ? "{\"kind\":\"folder\"" : "{\"kind\":\"file\"");
    if (folder) {
        TextMember("path", entry.Folder);
        TextMember("name", entry.Name);
    } else {
        FilePathAndName(entry.Folder, entry.Name);
    }
    if (folder && entry.Totals) {
        buffer_.append(",\"files\":");
        Number(entry.Totals->Files);
        buffer_.append(",\"bytes\":");
        Number(entry.Totals->Bytes);
        buffer_.append(",\"all_files\":");
        Number(entry.Totals->AllFiles);
        buffer_.append(",\"all_bytes\":");
        Number(entry.Totals->AllBytes);
    }
    if (!folder) {
        // Must come before the texts of dates_ are read below, which belong to the entry last
        // passed here.
        dates_.Of(entry);
        buffer_.append(",\"size\":");
        Number(entry.Size);
        if (dates_.IsoText().empty()) {
            buffer_.append(",\"mtime\":null,\"mtime_unix\":null");
        } else {
            buffer_.append(",\"mtime\":");
            String(dates_.IsoText());
            buffer_.append(",\"mtime_unix\":");
            Number(entry.Modified);
        }
        buffer_.append(",\"date\":");
        String(dates_.ListText());
        // With checksums on, the member is present for every file, as null when there is no
        // digest, so readers find the same keys throughout.
        if (!checksumKey_.empty()) {
            buffer_.append(checksumKey_);
            if (entry.Checksum.empty())
                buffer_.append("null");
            else
                String(entry.Checksum);
        }
    }
    buffer_.append("}\n");
    FlushIfFull();
}

void JsonLinesFormat::End()
{
    out_.Write(buffer_);
    buffer_.clear();
}

} // namespace quillrow::listing
