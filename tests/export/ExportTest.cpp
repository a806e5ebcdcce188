// The text export: paging, progress, errors, and the file read back by qpdf,
// poppler and MuPDF.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/TextLines.h"
#include "export/ToPdfU01.h"
#include "pdf/PdfClock.h"
#include "tests/report/PdfFiles.h"

namespace quillrow::exporter {
namespace {

using namespace quillrow::testing;

// Records what the export does with its progress display.
class TRecordingProgress : public IPdfProgress {
public:
  void Show() override { log += "show;"; }
  void SetMaximum(int maximum) override { log += "max " + std::to_string(maximum) + ";"; }
  void SetPosition(int position) override { positions.push_back(position); }
  void Repaint() override { ++repaints; }
  void Close() override { log += "close;"; }

  std::string log;
  std::vector<int> positions;
  int repaints = 0;
};

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    lines.push_back("line " + std::to_string(i));
  }
  return lines;
}

std::string ExpectedPageText(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) {
    text += "line " + std::to_string(i) + "\n";
  }
  return text;
}

TEST(Export, PagesOfFiftyLinesReadBack) {
  TTempDir dir;
  for (int count : {0, 1, 49, 50, 51, 100, 101}) {
    SCOPED_TRACE(count);
    const std::string file = dir / ("p" + std::to_string(count) + ".pdf");
    TRecordingProgress progress;
    ExportTextToPdf(NumberedLines(count), file, progress);

    EXPECT_EQ(progress.log, "show;max " + std::to_string(count) + ";close;");
    ASSERT_EQ(progress.positions.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(progress.positions[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(progress.repaints, count);

    ASSERT_TRUE(QpdfAccepts(file));
    const int pages = count == 0 ? 1 : (count + 49) / 50;
    ASSERT_EQ(PageCount(file), pages);
    for (int page = 1; page <= pages; ++page) {
      const int first = (page - 1) * 50 + 1;
      const int last = std::min(count, page * 50);
      EXPECT_EQ(PageText(file, page), count == 0 ? "" : ExpectedPageText(first, last));
    }
  }
}

TEST(Export, JapaneseLinesAreCutAtTheRightMargin) {
  TTempDir dir;
  const std::string file = dir / "jp.pdf";
  // 100 ASCII digits (88 fit in 530 points at 6 points each), 50 kanji (44
  // fit at 12 points each), half-width katakana and leading spaces.
  std::string digits;
  for (int i = 0; i < 100; ++i) {
    digits += static_cast<char>('0' + i % 10);
  }
  std::string kanji;
  for (int i = 0; i < 50; ++i) {
    kanji += "\x93\xFA"; // 日
  }
  const std::vector<std::string> lines = {"   first", digits, kanji, "\xB6\xC0\xB6\xC5 \x96\xBC"};
  TNullPdfProgress progress;
  ExportTextToPdf(lines, file, progress);
  ASSERT_TRUE(QpdfAccepts(file));
  std::string kanjiUtf8;
  for (int i = 0; i < 44; ++i) {
    kanjiUtf8 += "日";
  }
  EXPECT_EQ(PageText(file, 1),
            "first\n" + digits.substr(0, 88) + "\n" + kanjiUtf8 + "\nｶﾀｶﾅ 名\n");
}

TEST(Export, RendersWithPopplerAndMupdf) {
  TTempDir dir;
  const std::string file = dir / "render.pdf";
  auto lines = NumberedLines(60);
  lines[0] = "\x8C\x9F\x8D\xF5\x8E\x77\x92\xE8\x83\x66\x83\x42\x83\x8C\x83\x4E\x83\x67\x83\x8A"
             "\x81\x46 /home/user"; // 検索指定ディレクトリ： /home/user
  TNullPdfProgress progress;
  ExportTextToPdf(lines, file, progress);
  EXPECT_EQ(RunCommand("pdftoppm -r 30 -png " + Quote(file) + " " + Quote(dir / "page") + " 2>&1").status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "page-1.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "page-2.png"));
  EXPECT_EQ(RunCommand("mutool draw -q -r 30 -o " + Quote(dir / "mu-%d.png") + " " + Quote(file) +
                " 2>&1").status,
            0);
  EXPECT_TRUE(std::filesystem::exists(dir / "mu-2.png"));
  EXPECT_EQ(PageText(file, 1).rfind("検索指定ディレクトリ： /home/user\nline 2\n", 0), 0u);
}

TEST(Export, SameInputAndClockGiveTheSameBytes) {
  const pdf::TPdfClockOverride clock([] { return pdf::TPdfLocalTime{2024, 1, 2, 3, 4, 5}; });
  TTempDir dir;
  auto lines = NumberedLines(120);
  lines[3] = "\t(tab) and \\ backslash";
  TNullPdfProgress progress;
  ExportTextToPdf(lines, dir / "a.pdf", progress);
  ExportTextToPdf(lines, dir / "b.pdf", progress);
  const std::string a = ReadFile(dir / "a.pdf");
  EXPECT_EQ(a, ReadFile(dir / "b.pdf"));
  EXPECT_NE(a.find("/CreationDate (D:20240102030405)"), std::string::npos);

  const auto streams = ContentStreams(a);
  ASSERT_EQ(streams.size(), 3u);
  EXPECT_EQ(streams[2], R"(/F0 10 Tf
/F1 12 Tf
0 0 0 rg
14 TL
BT
33 727.8 Td
(line 101) Tj
T*
(line 102) Tj
T*
(line 103) Tj
T*
(line 104) Tj
T*
(line 105) Tj
T*
(line 106) Tj
T*
(line 107) Tj
T*
(line 108) Tj
T*
(line 109) Tj
T*
(line 110) Tj
T*
(line 111) Tj
T*
(line 112) Tj
T*
(line 113) Tj
T*
(line 114) Tj
T*
(line 115) Tj
T*
(line 116) Tj
T*
(line 117) Tj
T*
(line 118) Tj
T*
(line 119) Tj
T*
(line 120) Tj
ET
)");
  EXPECT_NE(streams[0].find("T*\n(\\t\\(tab\\) and \\\\ backslash) Tj\nT*\n"), std::string::npos);
}

TEST(Export, UncreatableFileFailsWithProgressClosed) {
  TTempDir dir;
  WriteFile(dir / "file", "");
  TRecordingProgress progress;
  try {
    ExportTextToPdf(NumberedLines(3), dir / "file/out.pdf", progress);
    FAIL() << "no error";
  } catch (const report::EFCreateError& e) {
    EXPECT_EQ(e.ErrorNumber(), ENOTDIR);
  }
  EXPECT_EQ(progress.log, "show;max 3;close;");
}

TEST(Export, MissingFolderFailsWithTheFileName) {
  TTempDir dir;
  TRecordingProgress progress;
  try {
    ExportTextToPdf(NumberedLines(3), dir / "no/such.pdf", progress);
    FAIL() << "no error";
  } catch (const report::EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "no/such.pdf"), std::string::npos);
    EXPECT_EQ(e.ErrorNumber(), ENOENT);
  }
  EXPECT_EQ(progress.log, "show;max 3;close;");
}

} // namespace
} // namespace quillrow::exporter
