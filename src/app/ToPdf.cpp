/*
 * Carries one export from the file name to the written PDF within FormCreate, and turns an
 * exception from it into message text.
 */
#include "app/ToPdf.h"

#include "app/CodeText.h"
#include "app/PdfPrgBar.h"
#include "app/UiTexts.h"
#include "report/ReportErrors.h"

#include <QFile>
#include <cstring>

namespace quillrow::app {

TfmPrePDF::TfmPrePDF(Dialogs& dialogs, QWidget* owner)
    : SaveDialog1{texts::kPdfFilter, texts::kPdfExtension, QString(), false},
      dialogs_(dialogs),
      owner_(owner)
{
}

void TfmPrePDF::FormCreate(std::span<const std::string> lines)
{
    const std::optional<QString> chosen = dialogs_.SaveFileName(owner_, SaveDialog1);
    if (!chosen)
        return;
    const QString path = WithDefaultExtension(*chosen, SaveDialog1.DefaultExtension);
    // A local object, so its destructor also runs when Export throws.
    TfrmPDFPrgBar progress(owner_);
    report_.Export(lines, QFile::encodeName(path).toStdString(), progress);
}

QString PdfErrorText(const std::exception& error)
{
    // Only this error type carries a system error number, whose text goes on a second line; other
    // errors show their own text alone.
    if (const auto* create = dynamic_cast<const report::EFCreateError*>(&error))
        return FromCp932(create->what()) + QStringLiteral("\n(") +
               QString::fromLocal8Bit(std::strerror(create->ErrorNumber())) + QLatin1Char(')');
    return MessageText(error.what());
}

} // namespace quillrow::app
