#pragma once

// The options window: five pages of settings that last until the program
// ends. Every change takes effect at once; the window has no cancel.

#include "listing/ListingOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace quillrow::app {

class Dialogs;
class RadioGroup;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Page { Order, Separator, Fields, Pdf, Extension, Filters };

    OptionsDialog(Dialogs& dialogs, QWidget* parent = nullptr);

    // The settings as the listing run reads them.
    listing::ListingOptions Options() const;
    void ShowPage(Page page);

    void done(int result) override;

private:
    QWidget* AddPage(const QString& caption, const QStringList& notes, const QString& smallNote,
                     QWidget* controls, const QString& buttonName);
    // False, with the message, while the custom separator is chosen but empty.
    bool ConfirmClose();
    QWidget* FiltersPage();
    // The filters page's settings into options; false when a size or a date
    // cannot be read.
    bool ReadFilters(listing::ListingOptions& options) const;

    Dialogs& dialogs_;
    QTabWidget* pages_;
    int pageCount_ = 0;
    RadioGroup* orderGroup_;
    RadioGroup* separatorGroup_;
    QLineEdit* customSeparator_;
    RadioGroup* fieldsGroup_;
    RadioGroup* encodingGroup_;
    QCheckBox* sortFiles_;
    QCheckBox* pdfAfterList_;
    QCheckBox* filterByExtension_;
    QLineEdit* extension_;
    QLineEdit* namePatterns_;
    QLineEdit* excludeNamePatterns_;
    QLineEdit* minSize_;
    QLineEdit* maxSize_;
    QLineEdit* newerThan_;
    QLineEdit* olderThan_;
    QSpinBox* lastDays_;
    QLineEdit* excludedPaths_;
    QCheckBox* listHidden_;
    QCheckBox* oneFileSystem_;
    QComboBox* checksum_;
};

} // namespace quillrow::app
