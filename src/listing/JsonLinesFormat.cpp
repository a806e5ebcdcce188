#include "listing/JsonLinesFormat.h"

#include "listing/FileChecksum.h"
#include "listing/ListText.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

#include <charconv>

namespace quillrow::listing {
namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

} // namespace

JsonLinesFormat::JsonLinesFormat(ByteOutput& out, int checksum)
    : out_(out),
      dates_(ListTextOf(texts::kDateUnavailable, ListEncoding::Utf8))
{
    if (checksum != 0)
        checksumKey_ =
            ",\"" + std::string(ChecksumName(static_cast<ChecksumKind>(checksum))) + "\":";
    buffer_.reserve(kFlushBytes + 4096);
}

void JsonLinesFormat::String(std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789abcdef";
    buffer_.push_back('"');
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            buffer_.push_back('\\');
            buffer_.push_back(c);
        } else if (byte < 0x20) {
            switch (c) {
            case '\n': buffer_.append("\\n"); break;
            case '\r': buffer_.append("\\r"); break;
            case '\t': buffer_.append("\\t"); break;
            default:
                buffer_.append("\\u00");
                buffer_.push_back(kHex[byte >> 4]);
                buffer_.push_back(kHex[byte & 15]);
            }
        } else {
            buffer_.push_back(c);
        }
    }
    buffer_.push_back('"');
}

void JsonLinesFormat::TextMember(std::string_view key, std::string_view bytes)
{
    buffer_.append(",\"").append(key).append("\":");
    if (platform::IsValidUtf8(bytes)) {
        String(bytes);
        return;
    }
    String(Utf8Text(bytes));
    buffer_.append(",\"").append(key).append("_b64\":\"").append(Base64(bytes)).append("\"");
}

void JsonLinesFormat::Number(std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    buffer_.append(digits, end);
}

void JsonLinesFormat::FlushIfFull()
{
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
    buffer_.append("}\n");
}

void JsonLinesFormat::Add(const ListEntry& entry)
{
    if (entry.What == ListEntry::Kind::Totals) {
        buffer_.append("{\"kind\":\"totals\"");
        TextMember("path", entry.Folder);
        buffer_.append(",\"files\":");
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
    } else {
        path_ = platform::ChildPath(entry.Folder, entry.Name);
        TextMember("path", path_);
    }
    TextMember("name", entry.Name);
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
