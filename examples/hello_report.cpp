// hello_report: a one-page PDF with a Japanese greeting, made with the report
// components.
//
//   hello_report [OUT.pdf]      (default: hello_report.pdf)
//
// A page holds a client-aligned layout panel; the panel holds a heading at its
// top and a body text below it. The report opens a document, prints the page
// once and writes the file.

#include "platform/CodePage.h"
#include "report/PReport.h"

#include <cstdio>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>

using namespace quillrow::report;
using quillrow::platform::Utf8ToCp932;

namespace {

// The report components take code page 932 (Shift-JIS) text; this source
// file is UTF-8.
std::unique_ptr<TPRText> MakeText(TPRFontName face, float size,
                                  std::initializer_list<const char*> lines)
{
    auto text = std::make_unique<TPRText>();
    text->SetFontName(face);
    text->SetFontSize(size);
    text->SetLeading(size * 1.5f);
    for (const char* line : lines)
        text->Lines().push_back(Utf8ToCp932(line));
    return text;
}

void MakeReport(const std::string& fileName)
{
    TPRPage page; // A4: 596 by 842 points, 32-point margins
    auto* panel = Control::Place(std::make_unique<TPRLayoutPanel>(), page);
    panel->SetAlign(alClient);

    auto heading = MakeText(fnGothic, 20, {"こんにちは、世界"});
    heading->SetFontBold(true);
    heading->SetFontColor(0x804000); // blue 0x80, green 0x40, red 0
    heading->SetHeight(48);
    heading->SetAlign(alTop);
    Control::Place(std::move(heading), *panel);

    auto body = MakeText(fnMincyo, 12,
                         {"この PDF は Quillrow の PDF ライターで作成しました。",
                          "Made with the Quillrow PDF writer and its report components."});
    body->SetAlign(alClient);
    Control::Place(std::move(body), *panel);

    TPReport report;
    report.SetFileName(fileName);
    report.SetTitle("Hello from Quillrow");
    report.OpenDocument();
    report.PrintPage(page);
    report.FinishDocument();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string fileName = argc > 1 ? argv[1] : "hello_report.pdf";
    try {
        MakeReport(fileName);
    } catch (const std::exception& error) {
        // The writer's messages may hold Japanese text (a file name, say):
        // PrintableMessage gives them as UTF-8, with the cause of a file error.
        std::fprintf(stderr, "hello_report: %s\n", quillrow::pdf::PrintableMessage(error).c_str());
        return 1;
    }
    std::printf("%s\n", fileName.c_str());
    return 0;
}
