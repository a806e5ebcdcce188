// A price list printed through a grid panel: one designed cell, repeated in
// three columns and eight rows, each cell filled by the BeforePrintChild
// event and framed by AfterPrintChild.
//
//   grid_report output.pdf

#include "pdf/canvas/PdfCanvas.h"
#include "platform/CodePage.h"
#include "report/PReport.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

using namespace quillrow;
using namespace quillrow::report;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: grid_report output.pdf\n";
        return 2;
    }
    try {
        TPRPage page;
        auto* grid = Control::Place(std::make_unique<TPRGridPanel>(), page);
        grid->SetBounds(40, 60, 516, 400);
        grid->SetColCount(3);
        grid->SetRowCount(8);
        // Items placed on the grid go into its designed cell.
        auto* cell = Control::Place(std::make_unique<TPRText>(), *grid);
        cell->SetAlign(alClient);
        cell->SetFontName(fnGothic);
        cell->SetFontSize(10);
        cell->SetAlignment(pdf::PdfTextAlignment::Right);

        grid->BeforePrintChild = [&](Control&, TPRCanvas&, int col, int row, Rect) {
            const int number = row * 3 + col + 1;
            cell->Lines() = {platform::Utf8ToCp932("品番 ") + std::to_string(number),
                             std::to_string(number * 120) + platform::Utf8ToCp932(" 円")};
        };
        grid->AfterPrintChild = [](Control&, TPRCanvas& canvas, int, int, Rect rect) {
            pdf::TPdfCanvas& c = *canvas.PdfPageCanvas;
            c.SetLineWidth(0.5f);
            c.SetStrokeColor(0x808080);
            c.Rectangle(static_cast<float>(rect.Left), canvas.PdfY(rect.Bottom),
                        static_cast<float>(rect.Width()), static_cast<float>(rect.Height()));
            c.Stroke();
        };

        TPReport report;
        report.SetFileName(argv[1]);
        report.OpenDocument();
        report.PrintPage(page);
        report.FinishDocument();
    } catch (const std::exception& e) {
        // The writer's messages may hold Japanese text (a file name, say):
        // PrintableMessage gives them as UTF-8, with the cause of a file error.
        std::cerr << "grid_report: " << quillrow::pdf::PrintableMessage(e) << "\n";
        return 1;
    }
    return 0;
}
