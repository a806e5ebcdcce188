// How long a big listing takes to reach the text view and to leave the
// window usable, and how smoothly the view scrolls through it.
//
//   quillrow-app-bench TREE [RUNS]     (QT_QPA_PLATFORM=offscreen)
//
// Measured per run: from the progress window's "ﾃﾞｨﾚｸﾄﾘﾘｽﾄ出力中...." (the
// walk has ended) to the end of the job, and to the moment the main window
// has taken its events and painted the list again. The peer is a bare
// QPlainTextEdit given the same text with setPlainText.

#include "app/CodeText.h"
#include "app/Dialogs.h"
#include "app/FolderSelectionDialog.h"
#include "app/ListingProgressDialog.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/TextViewLines.h"
#include "listing/ListingTexts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace quillrow;

namespace {

constexpr double kLimitMs = 3000;

template <typename T> T* Child(const QObject& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

// Answers every question with OK, closes every window once it is done.
class BenchDialogs : public app::Dialogs {
public:
    QElapsedTimer clock;
    double walkStarted = 0, writing = 0, finished = 0;

    void ShowMessage(QWidget*, const QString&) override {}
    QMessageBox::StandardButton MessageDlg(QWidget*, const QString&, QMessageBox::Icon,
                                           QMessageBox::StandardButtons) override
    {
        return QMessageBox::Ok;
    }
    void ShowError(QWidget*, const QString& text) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    std::optional<QString> SaveFileName(QWidget*, const app::FileDialogSpec&) override
    {
        return std::nullopt;
    }
    std::optional<QString> OpenFileName(QWidget*, const app::FileDialogSpec&) override
    {
        return std::nullopt;
    }
    void OpenUrl(const QUrl&) override {}

    void ExecModal(QDialog& window) override
    {
        if (auto* progress = qobject_cast<app::ListingProgressDialog*>(&window)) {
            const QString walking = app::FromCp932(listing::texts::kStatusWalking);
            const QString writingText = app::FromCp932(listing::texts::kStatusWriting);
            QObject::connect(progress, &app::ListingProgressDialog::StatusChanged, progress,
                             [=, this](const QString& text) {
                                 if (text == walking)
                                     walkStarted = Now();
                                 else if (text == writingText)
                                     writing = Now();
                             });
            QObject::connect(progress, &app::ListingProgressDialog::JobFinished, progress,
                             [this, progress] {
                                 finished = Now();
                                 QTimer::singleShot(0, progress, [progress] {
                                     Child<QPushButton>(*progress, "Button1")->click();
                                 });
                             });
        } else if (auto* selection = qobject_cast<app::FolderSelectionDialog*>(&window)) {
            QTimer::singleShot(0, selection,
                               [selection] { Child<QPushButton>(*selection, "Button1")->click(); });
        } else {
            QTimer::singleShot(0, &window, [&window] { window.close(); });
        }
        window.exec();
    }

    double Now() const { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Pages through the whole view, painting every step; the time of each frame.
std::vector<double> ScrollFrames(QPlainTextEdit& memo, int frames)
{
    QScrollBar* bar = memo.verticalScrollBar();
    const int step = std::max(1, bar->maximum() / frames);
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < frames; ++i) {
        clock.start();
        bar->setValue(bar->value() + step);
        memo.viewport()->repaint();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    bar->setValue(0);
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillrow-app-bench TREE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const app::PdfWriterRegistration pdfWriter;
    QApplication application(argc, argv);
    app::PrepareApplication(application);

    BenchDialogs dialogs;
    app::Program program(dialogs);
    app::MainWindow& form = program.Main();
    form.show();
    if (!form.SetStartFolder(QFile::encodeName(QString::fromLocal8Bit(argv[1])).toStdString())) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }

    std::vector<double> walks, toFinish, toUsable;
    for (int run = 0; run < runs; ++run) {
        dialogs.clock.start();
        Child<QPushButton>(form, "btnGo")->click();
        QCoreApplication::processEvents();
        form.repaint();
        const double usable = dialogs.Now();
        walks.push_back(dialogs.writing - dialogs.walkStarted);
        toFinish.push_back(dialogs.finished - dialogs.writing);
        toUsable.push_back(usable - dialogs.writing);
        std::printf("run %d: %zu lines; walk %.0f ms; writing to finish %.0f ms; writing to usable "
                    "%.0f ms\n",
                    run + 1, app::TextViewLineCount(*Child<QPlainTextEdit>(form, "Memo1")),
                    walks.back(), toFinish.back(), toUsable.back());
        std::fflush(stdout);
    }

    const std::vector<double> frames = ScrollFrames(*Child<QPlainTextEdit>(form, "Memo1"), 200);
    const double worstFrame = *std::max_element(frames.begin(), frames.end());

    // The peer: the same text given to a bare text view in one call.
    const QString text = Child<QPlainTextEdit>(form, "Memo1")->toPlainText();
    std::vector<double> peer;
    for (int run = 0; run < runs; ++run) {
        QPlainTextEdit bare;
        bare.setFont(Child<QPlainTextEdit>(form, "Memo1")->font());
        bare.setLineWrapMode(QPlainTextEdit::NoWrap);
        bare.resize(Child<QPlainTextEdit>(form, "Memo1")->size());
        bare.show();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        bare.setPlainText(text);
        QCoreApplication::processEvents();
        bare.repaint();
        peer.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }

    const double usable = Median(toUsable);
    std::printf("median of %d runs: walk %.0f ms; writing to finish %.0f ms; writing to usable "
                "%.0f ms (limit %.0f ms)\n",
                runs, Median(walks), Median(toFinish), usable, kLimitMs);
    std::printf(
        "peer (bare QPlainTextEdit::setPlainText, same text, to painted): %.0f ms; ratio %.2f\n",
        Median(peer), usable / Median(peer));
    std::printf("scrolling: 200 frames through the list, median %.2f ms, worst %.2f ms per frame\n",
                Median(frames), worstFrame);
    return usable <= kLimitMs ? 0 : 1;
}
