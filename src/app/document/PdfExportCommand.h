#pragma once

// The PDF export of the desktop program: asks for the PDF file's name, shows
// the progress window and writes the lines, 50 to a page. A fresh command is
// made for every export.

#include "app/Dialogs.h"
#include "export/LineSource.h"
#include "export/PageSetup.h"
#include "listing/ListingOptions.h"

namespace quillrow::app {

class PdfExportCommand {
public:
    // owner: the window the dialog and the progress window belong to.
    PdfExportCommand(Dialogs& dialogs, QWidget* owner);

    // The whole export. Nothing happens when the dialog is cancelled; errors
    // of the export are passed on after the progress window has closed. UTF-8
    // lines are drawn in embedded fonts; characters no installed font has are
    // counted in one notice at the end.
    void Run(const exporter::LineSource& lines,
             listing::ListEncoding encoding = listing::ListEncoding::ShiftJis,
             const exporter::PageSetup& setup = {}, const exporter::PageFields& fields = {});

    // The save dialog's settings.
    static FileDialogSpec SaveDialogSpec();

private:
    Dialogs& dialogs_;
    QWidget* owner_;
};

} // namespace quillrow::app
