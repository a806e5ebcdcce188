// A three-page Japanese report with a centred heading, word-wrapped
// paragraphs in two proportional faces, a rule under the heading and nested
// bookmarks.
//
//   report_bookmarks output.pdf

#include "pdf/canvas/PdfCanvas.h"
#include "platform/CodePage.h"
#include "report/PReport.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

using namespace quillrow;
using namespace quillrow::report;

namespace {

// Texts are Shift-JIS; this file is UTF-8.
std::string Sjis(const char* utf8)
{
    return platform::Utf8ToCp932(utf8);
}

const char* const kChapters[] = {"第1章 概要", "第2章 結果", "第3章 今後の課題"};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: report_bookmarks output.pdf\n";
        return 2;
    }
    try {
        // The layout: a heading item on top, a paragraph below it.
        TPRPage page;
        auto* panel = Control::Place(std::make_unique<TPRLayoutPanel>(), page);
        panel->SetAlign(alClient);
        auto* heading = Control::Place(std::make_unique<TPRText>(), *panel);
        heading->SetBounds(0, 0, page.ContentRect().Width(), 30);
        heading->SetFontName(fnPGothic);
        heading->SetFontBold(true);
        heading->SetFontSize(18);
        heading->SetAlignment(pdf::PdfTextAlignment::Center);
        auto* body = Control::Place(std::make_unique<TPRText>(), *panel);
        body->SetBounds(0, 50, page.ContentRect().Width(), 600);
        body->SetFontName(fnPMincyo);
        body->SetFontSize(11);
        body->SetLeading(18);
        body->SetWordWrap(true);

        TPReport report;
        report.SetFileName(argv[1]);
        report.SetUseOutlines(true);
        report.SetPageMode(pdf::TPdfPageMode::pmUseOutlines);
        report.SetTitle(Sjis("2024年度 事業報告書"));
        report.SetAuthor(Sjis("品質管理部"));
        report.OpenDocument();

        int chapter = 0;
        // Print events draw in PDF coordinates: PdfY turns the page y of the
        // rectangle into the PDF y.
        panel->AfterPrint = [&](Control&, TPRCanvas& canvas, Rect rect) {
            pdf::TPdfCanvas& c = *canvas.PdfPageCanvas;
            c.SetStrokeColor(0x804000); // 0x00BBGGRR: dark blue
            c.SetLineWidth(1.5f);
            c.MoveTo(static_cast<float>(rect.Left), canvas.PdfY(rect.Top + 38));
            c.LineTo(static_cast<float>(rect.Right), canvas.PdfY(rect.Top + 38));
            c.Stroke();
        };
        page.OnPrintPage = [&](Control&, TPRCanvas&) {
            // A bookmark for the page being printed, and one below it.
            pdf::TPdfOutlineEntry& entry = report.AddBookmark(Sjis(kChapters[chapter]));
            report.AddBookmark(Sjis("本文"), &entry, 80);
        };
        for (; chapter < 3; ++chapter) {
            heading->Lines() = {Sjis(kChapters[chapter])};
            body->Lines() = {
                Sjis(
                    "空白のない長い日本語の文は、単語の区切りがないため一文字ごとに折り返されます。"
                    "行頭に句読点や小さい「ゃ」「っ」が来ないように禁則処理も行います。"),
                "",
                Sjis("English words wrap at spaces, as before: the quick brown fox jumps over "
                     "the lazy dog.")};
            report.PrintPage(page);
        }
        report.FinishDocument();
    } catch (const std::exception& e) {
        // The writer's messages may hold Japanese text (a file name, say):
        // PrintableMessage gives them as UTF-8, with the cause of a file error.
        std::cerr << "report_bookmarks: " << quillrow::pdf::PrintableMessage(e) << "\n";
        return 1;
    }
    return 0;
}
