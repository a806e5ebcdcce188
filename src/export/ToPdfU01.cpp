/*
 * Prints lines as pages of a PDF through report components that the constructor lays out once.
 * Each ExportTextToPdf makes a fresh form and wraps its lines in a LineSource; Export guards the
 * run, and Print fills the one text control again and again, printing the same page object for
 * each full set of lines.
 */
#include "export/ToPdfU01.h"

namespace quillrow::exporter {

using namespace quillrow::report;

namespace {

// Holds only a view: the caller's strings must stay alive and unchanged until the export returns.
class VectorLines : public LineSource {
public:
    explicit VectorLines(std::span<const std::string> lines) : lines_(lines) {}
    std::size_t Count() const override { return lines_.size(); }
    std::string_view Line(std::size_t index) const override { return lines_[index]; }

private:
    std::span<const std::string> lines_;
};

class FileLines : public LineSource {
public:
    explicit FileLines(const TextFileLines& lines) : lines_(lines) {}
    std::size_t Count() const override { return lines_.size(); }
    std::string_view Line(std::size_t index) const override { return lines_[index]; }

private:
    const TextFileLines& lines_;
};

} // namespace

// The page is 771 high and loses 32 at top and bottom, which leaves 707; 50 lines at a leading of
// 14 take 700. Changing the margins, the leading or kLinesPerPage alone can break that fit.
TfmPrePDF::TfmPrePDF()
{
    PRPage1.SetName("PRPage1");
    PRPage1.SetBounds(0, 0, 596, 771);
    PRPage1.SetMarginTop(32);
    PRPage1.SetMarginLeft(32);
    PRPage1.SetMarginRight(32);
    PRPage1.SetMarginBottom(32);

    auto panel = std::make_unique<TPRLayoutPanel>();
    panel->SetName("PrLayoutPanel1");
    panel->SetAlign(alClient);
    // The page takes over the panel, and the panel the text; the members keep plain pointers for
    // later access.
    PrLayoutPanel1 = TControl::Place(std::move(panel), PRPage1);

    auto text = std::make_unique<TPRText>();
    text->SetName("PRText1");
    text->SetAlign(alClient);
    text->SetFontName(fnGothic);
    text->SetFontSize(12);
    text->SetLeading(14);
    text->SetWordWrap(false);
    PRText1 = TControl::Place(std::move(text), *PrLayoutPanel1);

    PReport1.SetUseOutlines(true);
    PReport1.SetViewerPreference(
        pdf::TPdfViewerPreferences{pdf::TPdfViewerPreference::vpCenterWindow});
}

void TfmPrePDF::Export(std::span<const std::string> lines, const std::string& fileName,
                       IPdfProgress& progress)
{
    Export(VectorLines(lines), fileName, progress);
}

void TfmPrePDF::Export(const LineSource& lines, const std::string& fileName, IPdfProgress& progress)
{
    progress.Show();
    try {
        Print(lines, fileName, progress);
    } catch (...) {
        // Closes the display and drops the half-made document before the error goes on to the
        // caller.
        progress.Close();
        PReport1.DiscardDocument();
        throw;
    }
    progress.Close();
}

void TfmPrePDF::Print(const LineSource& lines, const std::string& fileName, IPdfProgress& progress)
{
    const std::size_t count = lines.Count();
    progress.SetMaximum(static_cast<int>(count));
    PReport1.SetFileName(fileName);
    PReport1.OpenDocument();
    auto& pageLines = PRText1->Lines();
    pageLines.clear();
    for (std::size_t i = 0; i < count; ++i) {
        // A full page is printed only when another line follows, so 100 lines give one page at i =
        // 50 and the second after the loop, with no blank third.
        if (i > 0 && i % kLinesPerPage == 0) {
            PReport1.PrintPage(PRPage1);
            pageLines.clear();
        }
        pageLines.emplace_back(lines.Line(i));
        progress.SetPosition(static_cast<int>(i));
        progress.Repaint();
    }
    // Prints the last page, full or not; an empty list still gets one page, without text.
    PReport1.PrintPage(PRPage1);
    PReport1.FinishDocument();
}

void ExportTextToPdf(std::span<const std::string> lines, const std::string& fileName,
                     IPdfProgress& progress)
{
    TfmPrePDF form;
    form.Export(lines, fileName, progress);
}

} // namespace quillrow::exporter

namespace quillrow::exporter {

void ExportTextToPdf(const TextFileLines& lines, const std::string& fileName,
                     IPdfProgress& progress)
{
    TfmPrePDF form;
    form.Export(FileLines(lines), fileName, progress);
}

} // namespace quillrow::exporter
