// A page with a picture: a bitmap made in memory (a colour gradient) is
// converted to a PDF image and drawn twice by the page's print event, once
// large and once as a thumbnail, with a caption item below.
//
//   image_report output.pdf

#include "pdf/PdfBitmap.h"
#include "pdf/PdfImages.h"
#include "pdf/canvas/PdfCanvas.h"
#include "platform/CodePage.h"
#include "report/PReport.h"

#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>

using namespace quillrow;
using namespace quillrow::report;

namespace {

pdf::PdfBitmap Gradient(std::int32_t width, std::int32_t height)
{
    pdf::PdfBitmap bitmap(width, height, pdf::PixelFormat::Bits24);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            bitmap.SetPixelColor(x, y,
                                 {static_cast<std::uint8_t>(255 * x / width),
                                  static_cast<std::uint8_t>(255 * y / height), 160});
    return bitmap;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: image_report output.pdf\n";
        return 2;
    }
    try {
        TPRPage page;
        auto* panel = Control::Place(std::make_unique<TPRLayoutPanel>(), page);
        panel->SetAlign(alClient);
        auto* caption = Control::Place(std::make_unique<TPRText>(), *panel);
        caption->SetBounds(0, 420, 300, 20);
        caption->Lines() = {platform::Utf8ToCp932("図1 色のグラデーション")};

        page.OnPrintPage = [](Control&, TPRCanvas& canvas) {
            pdf::TPdfCanvas& c = *canvas.PdfPageCanvas;
            // DrawImage takes the image over and registers it with the
            // document; the reference it returns draws it again.
            pdf::TPdfImage& image =
                c.DrawImage(pdf::TPdfBitmapImage().CreateImage(Gradient(64, 48)), 33,
                            canvas.PdfY(33 + 384), 512, 384);
            c.DrawImage(image, 33, canvas.PdfY(33 + 500), 64, 48);
        };

        TPReport report;
        report.SetFileName(argv[1]);
        report.OpenDocument();
        report.PrintPage(page);
        report.FinishDocument();
    } catch (const std::exception& e) {
        // The writer's messages may hold Japanese text (a file name, say):
        // PrintableMessage gives them as UTF-8, with the cause of a file error.
        std::cerr << "image_report: " << quillrow::pdf::PrintableMessage(e) << "\n";
        return 1;
    }
    return 0;
}
