// How long the export's preview takes to show the first page of a list of
// 2,200,000 lines held by the main window's text view, and to turn to a page
// in the middle and to the last page.
//
//   quillrow-preview-bench [LINES] [RUNS]     (QT_QPA_PLATFORM=offscreen)
//
// Measured per run: from the preview's construction (it counts the view's
// lines and reads the 50 of the page shown) to its first page painted. The
// peer is the text view itself painting the same lines at the same place.

#include "app/widgets/PlainTextView.h"

// The editor's headers use Qt's keywords, which this program leaves off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
#include "app/Startup.h"
#include "app/widgets/ReportView.h"
#include "app/windows/PrintPreviewWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quillrow;

namespace {

constexpr double kLimitMs = 1000;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<std::string> ListLines(std::size_t count)
{
    std::vector<std::string> lines;
    lines.reserve(count);
    lines.push_back("\x8c\x9f\x8d\xf5\x8e\x77\x92\xe8: /srv/data"); // 検索指定: /srv/data
    for (std::size_t i = 1; i < count; ++i)
        if (i % 20 == 1)
            lines.push_back("/srv/data/folder" + std::to_string(i / 20));
        else
            lines.push_back("\tfile" + std::to_string(i) + ".dat\t2024/01/02 3:04:05\t" +
                            std::to_string(i * 37 % 1000003));
    return lines;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2'200'000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    // Measured with the defaults, and without touching the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    app::PrepareApplication(application);

    app::PlainTextView memo;
    memo.resize(800, 700);
    memo.Document().SetLines(ListLines(count));
    memo.show();
    auto& editor = *memo.findChild<QsciScintilla*>(QStringLiteral("textEditor"));
    std::printf("lines in the text view: %zu\n", memo.Document().LineCount());

    std::vector<double> first, middle, last, peer;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        app::PrintPreviewWindow preview(memo.Document().LineCount(),
                                        app::TextViewLineFetcher(memo.Document()));
        preview.show();
        QCoreApplication::processEvents();
        preview.View().grab();
        first.push_back(clock.nsecsElapsed() / 1e6);

        clock.restart();
        preview.ShowPage(preview.PageCount() / 2);
        preview.View().grab();
        middle.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        preview.ShowPage(preview.PageCount() - 1);
        preview.View().grab();
        last.push_back(clock.nsecsElapsed() / 1e6);

        // The text view showing the lines of the middle page.
        clock.restart();
        editor.setCursorPosition(static_cast<int>(count / 2), 0);
        editor.ensureLineVisible(static_cast<int>(count / 2));
        editor.viewport()->grab();
        peer.push_back(clock.nsecsElapsed() / 1e6);
        editor.setCursorPosition(0, 0);
    }
    std::printf("preview, first page shown:  median %.1f ms (limit %.0f ms)\n", Median(first),
                kLimitMs);
    std::printf("preview, middle page:       median %.1f ms\n", Median(middle));
    std::printf("preview, last page:         median %.1f ms\n", Median(last));
    std::printf("text view, middle lines:    median %.1f ms (peer)\n", Median(peer));
    std::printf("first page / peer:          %.2f\n", Median(first) / Median(peer));
    return Median(first) <= kLimitMs ? 0 : 1;
}
