#pragma once

// The notice after a run that could not read some folders or files: how many,
// the first few with their causes, and the full list for those who ask.
// UTF-8 text; the list's own bytes never change for it.

#include "listing/RunControl.h"

#include <cstddef>
#include <string>

namespace quillrow::listing {

// Entries named in the notice itself; the rest are in the details.
inline constexpr std::size_t kUnreadableShown = 5;

// "読み取れなかったフォルダ 2 個、ファイル 1 個" and a line "path: cause"
// for each of the first `shown` entries, then "…ほか N 件" when there are more.
std::string UnreadableSummary(const UnreadableReport& report, std::size_t shown = kUnreadableShown);

// Every entry on a line of its own: "path: cause".
std::string UnreadableDetails(const UnreadableReport& report);

} // namespace quillrow::listing
