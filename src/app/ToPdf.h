#pragma once

// The export window: asks for the PDF file's name, shows the progress window
// and writes the lines, 50 to a page. It is never shown itself; a fresh one
// is made for every export.

#include "app/Dialogs.h"
#include "export/ToPdfU01.h"

#include <span>
#include <string>

namespace quillrow::app {

class TfmPrePDF {
public:
    // owner: the window the dialog and the progress window belong to.
    TfmPrePDF(Dialogs& dialogs, QWidget* owner);

    // The whole export. Nothing happens when the dialog is cancelled; errors
    // of the export are passed on after the progress window has closed.
    void FormCreate(std::span<const std::string> lines);

    const FileDialogSpec SaveDialog1;

private:
    Dialogs& dialogs_;
    QWidget* owner_;
    exporter::TfmPrePDF report_;
};

// The message for an error of the export: the cause after the file name.
QString PdfErrorText(const std::exception& error);

} // namespace quillrow::app
