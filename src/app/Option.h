#pragma once

// The options window: five pages of settings that last until the program
// ends. Every change takes effect at once; the window has no cancel.

#include "listing/ListingOptions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quillrow::app {

class Dialogs;
class TRadioGroup;

class TfrmOption : public QDialog {
    Q_OBJECT
public:
    enum Page { OrderPage = 0, SeparatorPage, FieldsPage, PdfPage, ExtensionPage };

    TfrmOption(Dialogs& dialogs, QWidget* parent = nullptr);

    // The settings as the listing run reads them.
    listing::ListingOptions Options() const;
    void ShowPage(Page page);

    // False, with the message, while the custom separator is chosen but empty.
    bool FormCloseQuery();

    void done(int result) override;

    QTabWidget* PageControl1;
    TRadioGroup* rgpSelNo;
    TRadioGroup* rgpKM;
    QLineEdit* edKM;
    TRadioGroup* rgpSelKK;
    QCheckBox* ckbPDF1;
    QCheckBox* ckbKaku;
    QLineEdit* edKaku;

private:
    QWidget* AddPage(const QString& caption, const QStringList& notes, const QString& smallNote,
                     QWidget* controls, const QString& buttonName);
    void Button1Click();
    void Button2Click();

    Dialogs& dialogs_;
    int pages_ = 0;
};

} // namespace quillrow::app
