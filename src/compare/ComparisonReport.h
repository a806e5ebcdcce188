#pragma once

// The comparison written out: a readable report with counts and the
// differences grouped by folder, or CSV, or JSON Lines. All UTF-8.

#include "compare/ListComparison.h"

#include <string>

namespace quillrow::compare {

enum class ReportFormat { Text, Csv, Json };

std::string ReportText(const ComparisonResult& result);
std::string ReportCsv(const ComparisonResult& result);
std::string ReportJson(const ComparisonResult& result);
std::string WriteReport(const ComparisonResult& result, ReportFormat format);

// The label of a difference kind in the text report ("追加", "削除", ...).
std::string_view KindLabel(DifferenceKind kind);
// One line describing what changed, e.g. "サイズ 10 → 12, 日付 A → B".
std::string ChangeText(const Difference& difference);

} // namespace quillrow::compare
