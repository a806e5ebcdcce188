/*
 * Runs one PDF export from the file dialog to the closing notice. Run builds the exporter, asks
 * for a name through the dialogs object, then hands the lines, the encoded file name and the
 * progress window to the exporter, whose returned count decides whether a notice follows.
 */
#include "app/document/PdfExportCommand.h"

#include "app/UiTexts.h"
#include "app/document/CodeText.h"
#include "app/windows/PdfExportProgressWindow.h"
#include "export/TextExporter.h"
#include "export/Utf8TextPdfExport.h"

#include <QFile>

namespace quillrow::app {

PdfExportCommand::PdfExportCommand(Dialogs& dialogs, QWidget* owner)
    : dialogs_(dialogs),
      owner_(owner)
{
}

FileDialogSpec PdfExportCommand::SaveDialogSpec()
{
    return {texts::kPdfFilter, texts::kPdfExtension, QString(), false};
}

void PdfExportCommand::Run(const exporter::LineSource& lines, listing::ListEncoding encoding,
                           const exporter::PageSetup& setup, const exporter::PageFields& fields)
{
    // A setup without room for a line is refused before the dialog.
    exporter::TextExporter exporter(encoding, setup, fields);
    const FileDialogSpec spec = SaveDialogSpec();
    const std::optional<QString> chosen = dialogs_.SaveFileName(owner_, spec);
    if (!chosen)
        return;
    const QString path = WithDefaultExtension(*chosen, spec.DefaultExtension);
    // Made only after a name was chosen, so a cancelled dialog shows no window; as a local it is
    // also destroyed when Export throws.
    PdfExportProgressWindow progress(owner_);
    const std::string file = QFile::encodeName(path).toStdString();
    if (const std::size_t missing = exporter.Export(lines, file, progress); missing != 0)
        dialogs_.ShowMessage(owner_, FromCp932(exporter::MissingCharactersNotice(missing)));
}

} // namespace quillrow::app
