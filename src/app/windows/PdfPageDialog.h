#pragma once

// The PDF's page setup, reached from the options window's PDF page: paper
// and orientation, margins, text size and lines a page, header and footer,
// wrapping and embedded fonts. Remembered from one run to the next; the
// preview and the export both use what is remembered.

#include "export/PageSetup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quillrow::app {

exporter::PageSetup RememberedPageSetup();
void RememberPageSetup(const exporter::PageSetup& setup);

// The fields of a header or footer for a list made or loaded now: {date} is
// the present time; {file} and {folder} as given.
exporter::PageFields ExportFields(const QString& file = {}, const QString& folder = {});

class PdfPageDialog : public QDialog {
    Q_OBJECT

public:
    explicit PdfPageDialog(const exporter::PageSetup& setup, QWidget* parent = nullptr);

    // The setup as the controls show it.
    exporter::PageSetup Setup() const;

    // Accepts only a setup that leaves room for a line, else says why.
    void accept() override;

private:
    QComboBox* paper_;
    QCheckBox* landscape_;
    QCheckBox* ownMargins_;
    QDoubleSpinBox* margins_;
    QDoubleSpinBox* fontSize_;
    QSpinBox* linesPerPage_; // 0: as many as fit
    QLineEdit* header_;
    QLineEdit* footer_;
    QCheckBox* wrap_;
    QCheckBox* embedFonts_;
    QLabel* error_; // why the setup cannot be taken
};

} // namespace quillrow::app
