// What a program using the report components needs beyond the export:
// bookmarks for printed pages, the page size in print events, aligned text,
// and a long Japanese list that Ghostscript prints with the CID font.

#include "pdf/PdfDoc.h"
#include "pdf/canvas/PdfCanvas.h"
#include "platform/CodePage.h"
#include "report/PReport.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::report {
namespace {

using quillrow::testing::Quote;
using quillrow::testing::ReadFile;
using quillrow::testing::RunCommand;
using quillrow::testing::TempFolder;

std::string Sjis(std::string_view utf8)
{
    return platform::Utf8ToCp932(utf8);
}

// A page with one client-aligned text item on a client-aligned layout panel.
struct TextPage {
    TPRPage Page;
    TPRLayoutPanel* Panel;
    TPRText* Text;
    explicit TextPage(int height = 842)
    {
        Page.SetBounds(0, 0, 596, height);
        Panel = Control::Place(std::make_unique<TPRLayoutPanel>(), Page);
        Panel->SetAlign(alClient);
        Text = Control::Place(std::make_unique<TPRText>(), *Panel);
        Text->SetAlign(alClient);
    }
};

TEST(ReportBookmarks, NestedBookmarksOpenTheirPagesInEveryReader)
{
    TempFolder dir;
    TextPage layout;
    TPReport report;
    report.SetFileName(dir / "b.pdf");
    report.SetUseOutlines(true);
    report.SetTitle(Sjis("2024年度 報告書"));
    report.OpenDocument();
    pdf::TPdfOutlineEntry* chapter = nullptr;
    layout.Page.OnPrintPage = [&](Control&, TPRCanvas&) {
        chapter = &report.AddBookmark(Sjis("第1章 概要"));
    };
    layout.Text->Lines() = {"page one"};
    report.PrintPage(layout.Page);
    layout.Page.OnPrintPage = nullptr;
    layout.Text->Lines() = {"page two"};
    report.PrintPage(layout.Page);
    report.AddBookmark(Sjis("1.1 詳細"), chapter, 400);
    report.AddBookmark("Appendix");
    report.FinishDocument();

    const std::string file = dir / "b.pdf";
    EXPECT_TRUE(quillrow::testing::QpdfAccepts(file));
    const std::string pdf = ReadFile(file);
    EXPECT_EQ(pdf.find("<FEFF001B"), std::string::npos); // no language escape
    EXPECT_NE(pdf.find("/Title <FEFF7B2C00317AE0"), std::string::npos);
    EXPECT_NE(pdf.find(" 0 R /XYZ 0 842 0 ]"), std::string::npos);
    EXPECT_NE(pdf.find(" 0 R /XYZ 0 442 0 ]"), std::string::npos);
    // MuPDF lists the tree with each entry's page; poppler reads the title
    // without a junk prefix.
    const auto outline = RunCommand("mutool show " + Quote(file) + " outline 2>&1");
    EXPECT_EQ(outline.status, 0);
    for (const char* line :
         {"-\t\"第1章 概要\"\t#page=1&", "\t\t\"1.1 詳細\"\t#page=2&zoom=100,0,400",
          "\t\"Appendix\"\t#page=2&"})
        EXPECT_NE(outline.output.find(line), std::string::npos) << line << "\n" << outline.output;
    const auto info = RunCommand("pdfinfo " + Quote(file) + " 2>&1");
    EXPECT_NE(info.output.find("Title:           2024年度 報告書\n"), std::string::npos)
        << info.output;
}

// Texts of half-width katakana and ASCII read as written, not as Latin-1.
TEST(ReportBookmarks, HalfWidthKatakanaTextsReadAsWritten)
{
    TempFolder dir;
    TPRPage page;
    TPReport report;
    const std::string file = dir / "k.pdf";
    report.SetFileName(file);
    report.SetUseOutlines(true);
    report.SetTitle(Sjis("ﾚﾎﾟｰﾄ 2024"));
    report.SetAuthor(Sjis("ﾔﾏﾀﾞ"));
    report.SetSubject("plain ASCII");
    report.OpenDocument();
    report.PrintPage(page);
    report.AddBookmark(Sjis("ｼｮｳ 1"));
    report.FinishDocument();

    const std::string info = RunCommand("pdfinfo " + Quote(file) + " 2>&1").output;
    EXPECT_NE(info.find("Title:           ﾚﾎﾟｰﾄ 2024\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          ﾔﾏﾀﾞ\n"), std::string::npos) << info;
    EXPECT_NE(ReadFile(file).find("/Subject (plain ASCII)"), std::string::npos);
    const auto outline = RunCommand("mutool show " + Quote(file) + " outline 2>&1");
    EXPECT_NE(outline.output.find("\"ｼｮｳ 1\""), std::string::npos) << outline.output;
}

TEST(ReportBookmarks, NeedAnOpenDocumentWithOutlinesAndAPage)
{
    TPReport report;
    EXPECT_THROW(report.AddBookmark("x"), pdf::EPdfInvalidOperation);
    report.OpenDocument();
    EXPECT_THROW(report.AddBookmark("x"), pdf::EPdfInvalidOperation); // outlines off
    report.DiscardDocument();
    report.SetUseOutlines(true);
    report.OpenDocument();
    EXPECT_THROW(report.AddBookmark("x"), pdf::EPdfInvalidOperation); // no page yet
    TPReport other;
    other.SetUseOutlines(true);
    other.OpenDocument();
    TPRPage page;
    other.PrintPage(page);
    report.PrintPage(page);
    pdf::TPdfOutlineEntry& foreign = other.AddBookmark("other");
    EXPECT_THROW(report.AddBookmark("x", &foreign), pdf::EPdfInvalidValue);
}

// Compaction frees each finished page's dictionary; the bookmarks made on
// those pages must still write their destinations. 10,000 pages, a bookmark
// every 100, nested one level under a chapter every 1,000.
TEST(ReportBookmarks, CompactedPagesKeepTheirBookmarks)
{
    TempFolder dir;
    TextPage layout;
    TPReport report;
    report.SetFileName(dir / "big.pdf");
    report.SetUseOutlines(true);
    report.OpenDocument();
    report.Document()->SetCompactFinishedPages(true);
    pdf::TPdfOutlineEntry* chapter = nullptr;
    constexpr int kPages = 10000;
    for (int page = 1; page <= kPages; ++page) {
        layout.Text->Lines() = {"page " + std::to_string(page)};
        report.PrintPage(layout.Page);
        if (page % 1000 == 1)
            chapter = &report.AddBookmark("chapter " + std::to_string(page));
        else if (page % 100 == 1)
            report.AddBookmark("page " + std::to_string(page), chapter, 100);
    }
    report.FinishDocument();

    const std::string file = dir / "big.pdf";
    ASSERT_EQ(quillrow::testing::PageCount(file), kPages);
    const auto outline = RunCommand("mutool show " + Quote(file) + " outline 2>&1");
    ASSERT_EQ(outline.status, 0) << outline.output;
    EXPECT_NE(outline.output.find("-\t\"chapter 1\"\t#page=1&"), std::string::npos);
    EXPECT_NE(outline.output.find("\t\t\"page 9901\"\t#page=9901&zoom=100,0,100"),
              std::string::npos)
        << outline.output;
    std::size_t entries = 0;
    for (char c : outline.output)
        entries += c == '\n' ? 1 : 0;
    EXPECT_EQ(entries, std::size_t{kPages / 100});
}

// An entry of a finished document is freed memory: handing it back as a
// parent is refused without reading it (a hang or a crash before).
TEST(ReportBookmarks, AParentFromAFinishedDocumentIsRefused)
{
    TempFolder dir;
    TPRPage page;
    TPReport report;
    report.SetFileName(dir / "first.pdf");
    report.SetUseOutlines(true);
    report.OpenDocument();
    report.PrintPage(page);
    pdf::TPdfOutlineEntry* old = &report.AddBookmark("first");
    report.FinishDocument();
    for (bool finish : {true, false}) {
        report.SetFileName(dir / "second.pdf");
        report.OpenDocument();
        report.PrintPage(page);
        try {
            report.AddBookmark("second", old);
            ADD_FAILURE() << "a stale parent was taken";
        } catch (const pdf::EPdfInvalidValue& e) {
            EXPECT_STREQ(e.what(),
                         "AddBookmark --the parent is not an entry of the open document.");
        }
        old = &report.AddBookmark("second");
        if (finish)
            report.FinishDocument();
        else
            report.DiscardDocument();
    }
    EXPECT_TRUE(quillrow::testing::QpdfAccepts(dir / "second.pdf"));
}

TEST(ReportPages, APageIsNotPlacedUnderAnotherControl)
{
    TextPage layout;
    auto inner = std::make_unique<TPRPage>();
    EXPECT_THROW(Control::Place(std::move(inner), *layout.Panel), EReportError);
    EXPECT_NE(inner, nullptr); // still the caller's
    EXPECT_EQ(layout.Panel->Controls().size(), 1u);
}

TEST(ReportEvents, PrintEventsKnowThePageSize)
{
    TempFolder dir;
    TextPage layout(771);
    int seen = 0;
    layout.Panel->BeforePrint = [&](Control&, TPRCanvas& canvas, Rect rect) {
        EXPECT_EQ(canvas.PageWidth, 596);
        EXPECT_EQ(canvas.PageHeight, 771);
        EXPECT_EQ(canvas.PdfY(rect.Top), 771 - 33);
        ++seen;
    };
    TPReport report;
    report.SetFileName(dir / "e.pdf");
    report.OpenDocument();
    report.PrintPage(layout.Page);
    report.FinishDocument();
    EXPECT_EQ(seen, 1);
}

// Word positions of a page as poppler reads them: the text and its x range.
struct PlacedWord {
    std::string Text;
    double XMin, XMax;
};

std::vector<PlacedWord> Words(const std::string& file)
{
    const std::string xml = RunCommand("pdftotext -bbox " + Quote(file) + " -").output;
    std::vector<PlacedWord> words;
    const auto attribute = [&xml](std::size_t at, const std::string& name) {
        const std::size_t begin = xml.find(" " + name + "=\"", at) + name.size() + 3;
        return std::strtod(xml.substr(begin, xml.find('"', begin) - begin).c_str(), nullptr);
    };
    for (std::size_t at = xml.find("<word "); at != std::string::npos;
         at = xml.find("<word ", at + 1)) {
        const std::size_t body = xml.find('>', at) + 1;
        words.push_back({xml.substr(body, xml.find('<', body) - body), attribute(at, "xMin"),
                         attribute(at, "xMax")});
    }
    return words;
}

TEST(ReportText, LinesAreAlignedLeftCentredOrRight)
{
    TempFolder dir;
    TextPage layout; // the item spans x 33 to 563
    layout.Text->SetFontName(fnPGothic);
    layout.Text->Lines() = {"Wide", "mid", Sjis("日本語 ")};
    TPReport report;
    report.SetFileName(dir / "a.pdf");
    report.OpenDocument();
    const pdf::PdfTextAlignment alignments[] = {
        pdf::PdfTextAlignment::Left, pdf::PdfTextAlignment::Center, pdf::PdfTextAlignment::Right};
    for (const auto alignment : alignments) {
        layout.Text->SetAlignment(alignment);
        report.PrintPage(layout.Page);
    }
    // The item's alignment does not stay with the canvas.
    EXPECT_EQ(report.Document()->GetCanvas().TextAlignment(), pdf::PdfTextAlignment::Left);
    report.FinishDocument();
    const std::string file = dir / "a.pdf";
    ASSERT_TRUE(quillrow::testing::QpdfAccepts(file));
    for (int page = 1; page <= 3; ++page) {
        const std::string one = dir / ("p" + std::to_string(page) + ".pdf");
        RunCommand("qpdf --empty --pages " + Quote(file) + " " + std::to_string(page) + " -- " +
                   Quote(one));
        const std::vector<PlacedWord> words = Words(one);
        ASSERT_EQ(words.size(), 3u) << page;
        for (const PlacedWord& w : words) {
            SCOPED_TRACE("page " + std::to_string(page) + ": " + w.Text);
            // Left edge, middle, right edge (the trailing space does not count).
            const double at[] = {w.XMin, (w.XMin + w.XMax) / 2, w.XMax};
            const double expected[] = {33, (33 + 563) / 2.0, 563};
            EXPECT_NEAR(at[page - 1], expected[page - 1], 0.01);
        }
    }
}

// Word wrap with character and word spacing, and glued Japanese runs in a
// narrow cell: poppler reads back every character of the text (no word here
// is wider than its box, so nothing may be cut).
TEST(ReportText, WordWrapLosesNoCharacter)
{
    const std::string japanese =
        Sjis("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
             "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。");
    const std::string latin = "the quick brown fox jumps over the lazy dog and the quick brown "
                              "cat jumps over the lazy fox again";
    const std::string glued = Sjis("「あーーーーーーーーー」。（ーーーー）");
    struct Case {
        TPRFontName Font;
        float CharSpace, WordSpace;
        int Width;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {fnPGothic, 1, 0, 200, japanese},    {fnPGothic, 3.5f, 0, 200, japanese},
        {fnGothic, 2, 0, 200, japanese},     {fnPMincyo, -1, 0, 200, japanese},
        {fnTimesRoman, 1.5f, 0, 200, latin}, {fnArial, 0.7f, 4, 150, latin},
        {fnFixedWidth, 0, 6, 150, latin},    {fnGothic, 0, 0, 40, glued},
        {fnPGothic, 1, 0, 30, glued},        {fnGothic, 0, 0, 60, japanese},
    };
    const auto squeezed = [](std::string text) {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    };
    TempFolder dir;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        TPRPage page;
        page.SetBounds(0, 0, c.Width + 66, 842);
        auto* panel = Control::Place(std::make_unique<TPRLayoutPanel>(), page);
        panel->SetAlign(alClient);
        auto* item = Control::Place(std::make_unique<TPRText>(), *panel);
        item->SetAlign(alClient);
        item->SetFontName(c.Font);
        item->SetCharSpace(c.CharSpace);
        item->SetWordSpace(c.WordSpace);
        item->SetWordWrap(true);
        item->Lines() = {c.Text};
        TPReport report;
        const std::string file = dir / ("w" + std::to_string(i) + ".pdf");
        report.SetFileName(file);
        report.OpenDocument();
        report.PrintPage(page);
        report.FinishDocument();
        const std::string read = quillrow::testing::PageText(file, 1, "-layout");
        EXPECT_EQ(squeezed(read), squeezed(platform::Cp932ToUtf8(c.Text))) << read;
        // More than one line, each inside the box.
        EXPECT_GT(std::count(read.begin(), read.end(), '\n'), 1);
        for (const PlacedWord& w : Words(file))
            EXPECT_LE(w.XMax, 33 + c.Width + 0.01) << w.Text;
    }
}

// A list exported as the export lays it out, 100 pages of 50 lines: Ghostscript
// (through which Linux prints) draws the last page with the Japanese CID font,
// and the tabs between the fields print blank, half an em wide.
TEST(ReportGhostscript, ALongListPrintsWithTheCidFont)
{
    TempFolder dir;
    TextPage layout(771);
    TPReport report;
    report.SetFileName(dir / "list.pdf");
    report.OpenDocument();
    for (int page = 1; page <= 100; ++page) {
        auto& lines = layout.Text->Lines();
        lines.clear();
        for (int i = 1; i <= 50; ++i) {
            lines.push_back(Sjis("\tファイル") + std::to_string(page * 100 + i) +
                            ".txt\t2024/01/02 03:04:05\t" + std::to_string(i * 1234));
        }
        report.PrintPage(layout.Page);
    }
    report.FinishDocument();
    const std::string file = dir / "list.pdf";
    ASSERT_EQ(quillrow::testing::PageCount(file), 100);

    const std::string gs = "gs -dNOPAUSE -dBATCH -dSAFER -dFirstPage=100 -dLastPage=100 ";
    const auto render =
        RunCommand(gs + "-r60 -sDEVICE=png16m -sOutputFile=" + Quote(dir / "p100.png") + " " +
                   Quote(file) + " 2>&1");
    EXPECT_EQ(render.status, 0) << render.output;
    EXPECT_NE(render.output.find("Loading CIDFont Gothic"), std::string::npos) << render.output;
    EXPECT_EQ(render.output.find("error"), std::string::npos) << render.output;
    // A substitute Latin font would give the Shift-JIS bytes as characters.
    const auto text =
        RunCommand(gs + "-sDEVICE=txtwrite -sOutputFile=- " + Quote(file) + " 2>&1").output;
    EXPECT_NE(text.find("ファイル10001.txt"), std::string::npos) << text.substr(0, 2000);
    // Every line but the first (whose leading tab the item trims) starts with
    // a tab: 6 points (half an em of 12) of blank paper before the first
    // character, which so sits at 33 + 6.
    const auto chars =
        RunCommand(gs + "-sDEVICE=txtwrite -dTextFormat=0 -sOutputFile=- " + Quote(file) + " 2>&1")
            .output;
    // The first character of a line, フ, with its left edge.
    const std::string firstChar = "\" c=\"&#x30d5;\"/>";
    int atTabStop = 0;
    for (std::size_t at = chars.find(firstChar); at != std::string::npos;
         at = chars.find(firstChar, at + 1)) {
        const std::size_t bbox = chars.rfind("<char bbox=\"", at) + 12;
        atTabStop += std::abs(std::atoi(chars.c_str() + bbox) - 39) <= 1 ? 1 : 0;
    }
    EXPECT_EQ(atTabStop, 49) << chars.substr(0, 3000);
}

} // namespace
} // namespace quillrow::report
