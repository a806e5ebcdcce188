#include "listing/HtmlIndexFormat.h"

#include "listing/EntryText.h"

#include <charconv>

namespace quillrow::listing {
namespace {

constexpr std::string_view kPage =
#include "HtmlIndexPage.inc"
    ;
constexpr std::string_view kDataMark = "/*DATA*/";

// Appends a text to the inside of a JavaScript template literal in a script
// element: nothing in it may end the literal, start a substitution or close
// the element, and CR must stay CR (a literal CR would be read as LF).
void AppendLiteral(std::string& out, std::string_view bytes)
{
    const std::string text = Utf8Text(bytes);
    for (const char c : text) {
        switch (c) {
        case '\\': out.append("\\\\"); break;
        case '`': out.append("\\`"); break;
        case '$': out.append("\\$"); break;
        case '<': out.append("\\x3c"); break;
        case '\r': out.append("\\r"); break;
        default: out.push_back(c);
        }
    }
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

// T: per folder "files,bytes,all files,all bytes" in base 36, joined by ";".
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
    out.append("T:`");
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
    out.append("`,\n");
}

std::uint32_t HtmlIndexFormat::AddFolder(std::int64_t parent, std::string_view name)
{
    if (parent >= 0)
        AppendBase36(folders_, parent);
    folders_.push_back('/');
    AppendLiteral(folders_, name);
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
    AppendLiteral(names_, entry.Name);
    names_.push_back('/');
    AppendBase36(facts_, entry.Size);
    facts_.push_back(',');
    if (entry.HasDate)
        AppendBase36(facts_, entry.Modified);
    facts_.push_back('/');
}

void HtmlIndexFormat::End()
{
    const std::size_t mark = kPage.find(kDataMark);
    std::string head(kPage.substr(0, mark));
    head.append("window.QR_DATA={root:`");
    AppendLiteral(head, startFolder_);
    head.append("`,\nmade:`");
    AppendLiteral(head, madeText_);
    head.append("`,\nC:`");
    for (std::size_t i = 0; i < fileCounts_.size(); ++i) {
        if (i != 0)
            head.push_back(',');
        AppendBase36(head, fileCounts_[i]);
    }
    head.append("`,\n");
    if (showTotals_)
        AppendTotals(head);
    head.append("F:`");
    out_.Write(head);
    out_.Write(folders_);
    out_.Write("`,\nN:`");
    out_.Write(names_);
    out_.Write("`,\nM:`");
    out_.Write(facts_);
    out_.Write("`};");
    out_.Write(kPage.substr(mark + kDataMark.size()));
}

} // namespace quillrow::listing
