#include "listing/HtmlIndexFormat.h"

#include "listing/EntryText.h"

#include <charconv>
#include <libdeflate.h>
#include <memory>
#include <stdexcept>

namespace quillrow::listing {
namespace {

constexpr std::string_view kPage =
#include "HtmlIndexPage.inc"
    ;
constexpr std::string_view kDataMark = "<!--DATA-->";
// A browser spends most of its time opening the page on reading its base64
// text, so the level that makes the names a fifth smaller than the fastest
// one pays; higher ones save little more on lists of names.
constexpr int kCompressionLevel = 6;
// Base64 goes in comments of 64 KiB each: a browser reads many such
// comments a third faster than one long one.
constexpr std::size_t kBase64Piece = 3 << 14;

void AppendLeb128(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void AppendBase36(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 36).ptr;
    out.append(digits, end);
}

bool IsBelow(std::string_view path, std::string_view folder)
{
    if (folder == "/")
        return path.size() > 1 && path.front() == '/';
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

} // namespace

HtmlIndexFormat::HtmlIndexFormat(ByteOutput& out) : out_(out) {}

// Per folder "files,bytes,all files,all bytes" in base 36, joined by ";".
// A folder's index is above its parent's, so one pass from the end adds
// every folder into its parent.
void HtmlIndexFormat::AppendTotals(std::string& out) const
{
    std::vector<std::int64_t> allFiles(fileCounts_.begin(), fileCounts_.end());
    std::vector<std::int64_t> allBytes = folderBytes_;
    for (std::size_t i = fileCounts_.size(); i-- > 1;) {
        allFiles[static_cast<std::size_t>(parents_[i])] += allFiles[i];
        allBytes[static_cast<std::size_t>(parents_[i])] += allBytes[i];
    }

    for (std::size_t i = 0; i < fileCounts_.size(); ++i) {
        if (i != 0)
            out.push_back(';');
        for (const std::int64_t value : {static_cast<std::int64_t>(fileCounts_[i]), folderBytes_[i],
                                         allFiles[i], allBytes[i]}) {
            AppendBase36(out, value);
            out.push_back(',');
        }
        out.pop_back();
    }
}

std::uint32_t HtmlIndexFormat::AddFolder(std::int64_t parent, std::string_view name)
{
    if (parent >= 0)
        AppendBase36(folders_, parent);
    folders_.push_back('/');
    folders_.append(Utf8Text(name));
    folders_.push_back('/');
    fileCounts_.push_back(0);
    folderBytes_.push_back(0);
    parents_.push_back(parent);
    return static_cast<std::uint32_t>(fileCounts_.size() - 1);
}

void HtmlIndexFormat::Begin(std::string_view startFolder, std::time_t made)
{
    AppendIsoTime(madeText_, made);
    startFolder_.assign(startFolder);
    // The start folder's path holds "/", so it is given apart.
    open_.push_back({std::string(startFolder), AddFolder(-1, "")});
}

void HtmlIndexFormat::EnterFolder(std::string_view path)
{
    if (open_.back().Path == path)
        return;
    while (open_.size() > 1 && !IsBelow(path, open_.back().Path))
        open_.pop_back();
    // Folders without files of their own have no entry: made here, on the
    // way down to the folder that has.
    while (open_.back().Path != path) {
        const std::string& above = open_.back().Path;
        const std::size_t from = above == "/" ? 1 : above.size() + 1;
        std::size_t to = path.find('/', from);
        if (to == std::string_view::npos)
            to = path.size();
        const std::uint32_t index = AddFolder(open_.back().Index, path.substr(from, to - from));
        open_.push_back({std::string(path.substr(0, to)), index});
    }
}

void HtmlIndexFormat::Add(const ListEntry& entry)
{
    if (entry.What == ListEntry::Kind::Totals) {
        showTotals_ = true;
        return;
    }
    EnterFolder(entry.Folder);
    if (entry.What == ListEntry::Kind::Folder)
        return;
    ++fileCounts_[open_.back().Index];
    folderBytes_[open_.back().Index] += entry.Size;
    names_.append(Utf8Text(entry.Name));
    names_.push_back('/');
    const auto size = static_cast<std::uint64_t>(entry.Size);
    AppendLeb128(facts_, size * 2 + (entry.HasDate ? 1 : 0));
    if (entry.HasDate) {
        const std::int64_t change = static_cast<std::int64_t>(entry.Modified) - lastDate_;
        lastDate_ = entry.Modified;
        const auto zigzag =
            (static_cast<std::uint64_t>(change) << 1) ^ static_cast<std::uint64_t>(change >> 63);
        AppendLeb128(facts_, zigzag);
    }
}

std::string HtmlIndexFormat::HeadBlock() const
{
    std::string head = Utf8Text(startFolder_);
    head.push_back('\0');
    head.append(madeText_);
    head.push_back('\0');
    for (std::size_t i = 0; i < fileCounts_.size(); ++i) {
        if (i != 0)
            head.push_back(',');
        AppendBase36(head, fileCounts_[i]);
    }
    head.push_back('\0');
    if (showTotals_)
        AppendTotals(head);
    head.push_back('\0');
    head.append(folders_);
    head.push_back('\0');
    head.append(filters_);
    head.push_back('\0');
    return head;
}

void HtmlIndexFormat::WriteBlock(std::string_view id, std::string_view bytes)
{
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(kCompressionLevel), &libdeflate_free_compressor);
    if (!compressor)
        throw std::bad_alloc();
    std::string packed(libdeflate_zlib_compress_bound(compressor.get(), bytes.size()), '\0');
    packed.resize(libdeflate_zlib_compress(compressor.get(), bytes.data(), bytes.size(),
                                           packed.data(), packed.size()));
    // Inflating costs the page more than reading up to a quarter more base64
    // does, so bytes that compress less (the sizes and dates of files that
    // vary at random) go as they are.
    const bool compressed = packed.size() < bytes.size() - bytes.size() / 4;
    const std::string_view carried = compressed ? std::string_view(packed) : bytes;
    out_.Write("<div hidden id=\"");
    out_.Write(id);
    out_.Write("\" data-length=\"");
    out_.Write(std::to_string(bytes.size()));
    out_.Write(compressed ? "\" data-packing=\"zlib\">" : "\" data-packing=\"none\">");
    for (std::size_t at = 0; at < carried.size(); at += kBase64Piece) {
        out_.Write("<!--");
        out_.Write(Base64(carried.substr(at, kBase64Piece)));
        out_.Write("-->");
    }
    out_.Write("</div>\n");
}

void HtmlIndexFormat::End()
{
    const std::size_t mark = kPage.find(kDataMark);
    out_.Write(kPage.substr(0, mark));
    WriteBlock("qr-head", HeadBlock());
    WriteBlock("qr-names", names_);
    WriteBlock("qr-facts", facts_);
    out_.Write(kPage.substr(mark + kDataMark.size()));
}

} // namespace quillrow::listing
