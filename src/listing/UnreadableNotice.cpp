/*
 * Turns the run's report into lines of text: both functions format entries through AppendEntry,
 * the summary after its counts and up to a limit, the details without one.
 */
#include "listing/UnreadableNotice.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>

namespace quillrow::listing {
namespace {

void AppendEntry(std::string& text, const UnreadableEntry& entry)
{
    text.append(platform::NameToUtf8(entry.Path));
    if (entry.IsFolder)
        text.push_back('/');
    text.append(": ");
    text.append(std::strerror(entry.Error));
    text.push_back('\n');
}

} // namespace

std::string UnreadableSummary(const UnreadableReport& report, std::size_t shown)
{
    std::string text = "読み取れなかったフォルダ " + std::to_string(report.Folders) +
                       " 個、ファイル " + std::to_string(report.Files) + " 個\n";
    // Clamped to the entries there are: with shown at 5, two entries give two lines and no
    // remainder line, eight give five lines and a remainder of 3.
    const std::size_t count = std::min(shown, report.Entries.size());
    for (std::size_t i = 0; i < count; ++i)
        AppendEntry(text, report.Entries[i]);
    if (report.Entries.size() > count)
        text += "…ほか " + std::to_string(report.Entries.size() - count) + " 件\n";
    return text;
}

std::string UnreadableDetails(const UnreadableReport& report)
{
    std::string text;
    for (const auto& entry : report.Entries)
        AppendEntry(text, entry);
    return text;
}

} // namespace quillrow::listing
