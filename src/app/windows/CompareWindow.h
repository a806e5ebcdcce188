#pragma once

// The comparison of two lists shown as a tree: a folder item for every folder
// with differences, under it one item per difference; counts at the top, the
// kinds shown chosen by check boxes; the report saved as text, CSV or JSON
// Lines, or exported to PDF as the list is.

#include "app/Dialogs.h"
#include "compare/ListComparison.h"
#include "listing/ListingOptions.h"

#include <QDialog>
#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace quillrow::app {

class CompareWindow : public QDialog {
    Q_OBJECT
public:
    CompareWindow(Dialogs& dialogs, compare::ComparisonResult result, QWidget* parent = nullptr);

    const compare::ComparisonResult& Result() const { return result_; }

    // Writes the report to path: CSV for .csv, JSON Lines for .json/.jsonl,
    // else the readable text (UTF-8). Throws on a write error.
    void SaveReport(const QString& path) const;

private:
    void Fill();
    void ApplyFilter();
    void SaveCommand();
    void ExportCommand();

    Dialogs& dialogs_;
    compare::ComparisonResult result_;
    QTreeWidget* tree_;
    QLabel* counts_;
    std::array<QCheckBox*, 5> filters_{}; // by DifferenceKind
};

// "比較…": asks for the old list, then for the new one (a list, or the
// current folder listed now with options), and shows the comparison.
void RunCompareCommand(Dialogs& dialogs, QWidget* owner, const listing::ListingOptions& options,
                       const std::string& currentFolder);

} // namespace quillrow::app
