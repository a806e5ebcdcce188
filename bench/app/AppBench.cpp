// The desktop program on a big listing: how long the list takes to reach the
// text view and to leave the window usable, how often events get through
// during the walk, how smoothly the view scrolls and takes typing, and how
// Save and the PDF export of the list compare with the command-line program.
//
//   quillrow-app-bench TREE [RUNS] [--no-peer] [--cli PATH] [--out DIR]
//                                                  (QT_QPA_PLATFORM=offscreen)
//
// Per run: the census and walk (from the list command to "ﾃﾞｨﾚｸﾄﾘﾘｽﾄ出力中...."),
// writing to the end of the job, and writing to the moment the main window
// has taken its events and painted the list again. With --cli, the same run
// count of `PATH list TREE -o FILE` is timed alternately with the desktop
// runs; with --out, the list is saved and exported to PDF in DIR from the
// window and by the command-line program, timed, and the two lists compared
// byte for byte. The peers (skipped with --no-peer, so that the peak memory
// is the program's own) are a bare QPlainTextEdit and a bare text view of the
// program given the same text.

#include "app/Dialogs.h"
#include "app/document/CodeText.h"
#include "app/widgets/PlainTextView.h"
#include "app/windows/FolderSelectionDialog.h"
#include "app/windows/ListingProgressDialog.h"
#include "app/windows/MainWindow.h"

// The editor's headers use Qt's keywords, which this program leaves off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
#include "app/Startup.h"
#include "listing/ListingTexts.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <vector>

using namespace quillrow;

namespace {

template <typename T> T* Child(const QObject& window, const char* name)
{
    return window.findChild<T*>(QLatin1String(name));
}

double Ms(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double PeakMb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Processor time (user and system) of this process or of its finished
// children: a measure that holds up when other programs load the machine.
double CpuMs(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3) +
           (static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

double CurrentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / 1048576.0;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Answers every question with OK, closes every window once it is done, and
// watches the walk: the longest time without events and the bar's repaints.
class BenchDialogs : public app::Dialogs {
public:
    QElapsedTimer clock;
    double walkStarted = 0, writing = 0, finished = 0, selectionShown = 0, selectionClosed = 0;
    double longestGap = 0, censusGap = 0;
    int paints = 0;
    QString saveName;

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
        if (saveName.isEmpty())
            return std::nullopt;
        return saveName;
    }
    std::optional<QString> OpenFileName(QWidget*, const app::FileDialogSpec&) override
    {
        return std::nullopt;
    }
    void OpenUrl(const QUrl&) override {}
    std::optional<QFont> ChooseFont(QWidget*, const QFont&) override { return std::nullopt; }

    void ExecModal(QDialog& window) override
    {
        if (auto* progress = qobject_cast<app::ListingProgressDialog*>(&window))
            WatchRun(*progress);
        else if (auto* selection = qobject_cast<app::FolderSelectionDialog*>(&window))
            QTimer::singleShot(0, selection, [this, selection] {
                selectionShown = Now();
                Child<QPushButton>(*selection, "Button1")->click();
            });
        else
            QTimer::singleShot(0, &window, [&window] { window.close(); });
        window.exec();
        if (qobject_cast<app::FolderSelectionDialog*>(&window) != nullptr)
            selectionClosed = Now();
    }

    double Now() const { return Ms(clock); }

private:
    void WatchRun(app::ListingProgressDialog& progress)
    {
        longestGap = censusGap = 0;
        paints = 0;
        const QString walking = app::FromCp932(listing::texts::kStatusWalking);
        const QString writingText = app::FromCp932(listing::texts::kStatusWriting);
        auto* ticker = new QTimer(&progress);
        auto* lastTick = new double(Now());
        ticker->setInterval(1);
        // Ticks from the window's first show: gaps before the walk are the
        // census's (the selection window keeps ticking in its own loop).
        QObject::connect(ticker, &QTimer::timeout, &progress, [this, lastTick] {
            const double now = Now();
            double& gap = walkStarted > 0 ? longestGap : censusGap;
            gap = std::max(gap, now - *lastTick);
            *lastTick = now;
        });
        ticker->start();
        QObject::connect(&progress, &QObject::destroyed, [lastTick] { delete lastTick; });
        // The folder label changes with every folder and is drawn at most
        // once a frame: its paints are the window's repaints during the walk.
        Child<QLabel>(progress, "lbDir")->installEventFilter(&paintCounter_);
        paintCounter_.onPaint = [this] {
            if (walkStarted > 0 && writing == 0)
                ++paints;
        };
        QObject::connect(&progress, &app::ListingProgressDialog::StatusChanged, &progress,
                         [=, this](const QString& text) {
                             if (text == walking) {
                                 walkStarted = Now();
                                 *lastTick = walkStarted;
                             } else if (text == writingText) {
                                 writing = Now();
                                 ticker->stop();
                             }
                         });
        QObject::connect(&progress, &app::ListingProgressDialog::JobFinished, &progress,
                         [this, &progress] {
                             finished = Now();
                             QTimer::singleShot(0, &progress, [&progress] {
                                 Child<QPushButton>(progress, "Button1")->click();
                             });
                         });
    }

    struct PaintCounter : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && onPaint)
                onPaint();
            return false;
        }
    } paintCounter_;
};

// The editor inside the program's text view.
QsciScintilla& EditorOf(app::PlainTextView& view)
{
    return *view.findChild<QsciScintilla*>(QStringLiteral("textEditor"));
}

// Frame times of the view moved by command, each step painted at once.
std::vector<double> Frames(QAbstractScrollArea& view, int count, const std::function<void()>& step)
{
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        step();
        view.viewport()->repaint();
        times.push_back(Ms(clock));
    }
    return times;
}

// Times of characters typed at the cursor, each painted at once.
std::vector<double> Typing(QsciScintilla& view, int count)
{
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&view, &release);
        view.viewport()->repaint();
        times.push_back(Ms(clock));
    }
    return times;
}

double lastCliCpu = 0;

double RunCli(const QString& cli, const QStringList& args)
{
    const double cpuBefore = CpuMs(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(cli, args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(cli), qPrintable(args.join(' ')),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    lastCliCpu = CpuMs(RUSAGE_CHILDREN) - cpuBefore;
    return Ms(clock);
}

std::string ReadFile(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void ScrollFigures(app::PlainTextView& ours)
{
    QsciScintilla& view = EditorOf(ours);
    using Base = QsciScintillaBase;
    view.setFocus();
    view.SendScintilla(Base::SCI_DOCUMENTSTART);
    QScrollBar* bar = view.verticalScrollBar();
    const int step = std::max(1, bar->maximum() / 200);
    const auto scrolled = Frames(view, 200, [bar, step] { bar->setValue(bar->value() + step); });
    const auto paged = Frames(view, 200, [&view] { view.SendScintilla(Base::SCI_PAGEDOWN); });
    std::vector<double> jumps;
    for (int i = 0; i < 5; ++i) {
        auto end = Frames(view, 1, [&view] { view.SendScintilla(Base::SCI_DOCUMENTEND); });
        auto start = Frames(view, 1, [&view] { view.SendScintilla(Base::SCI_DOCUMENTSTART); });
        jumps.push_back(end[0]);
        jumps.push_back(start[0]);
    }
    std::printf("scrolling: 200 frames through the list, median %.2f ms, worst %.2f ms per frame\n",
                Median(scrolled), Worst(scrolled));
    std::printf("paging: 200 pages down, median %.2f ms, worst %.2f ms; jumps to end and start: "
                "worst %.2f ms\n",
                Median(paged), Worst(paged), Worst(jumps));

    const long middle = view.SendScintilla(Base::SCI_POSITIONFROMLINE,
                                           static_cast<unsigned long>(view.lines() / 2));
    view.SendScintilla(Base::SCI_GOTOPOS, static_cast<unsigned long>(middle));
    const auto typedMiddle = Typing(view, 20);
    view.SendScintilla(Base::SCI_DOCUMENTEND);
    const auto typedEnd = Typing(view, 20);
    view.SendScintilla(Base::SCI_DOCUMENTSTART);
    const auto typedStart = Typing(view, 20);
    std::printf("typing: 20 characters each in the middle, at the end and at the start: worst "
                "%.2f ms, %.2f ms, %.2f ms (first %.2f ms)\n",
                Worst(typedMiddle), Worst(typedEnd), Worst(typedStart), typedMiddle.front());
    // Undo the typing so that Save writes the list as listed.
    while (view.isUndoAvailable())
        view.undo();
}

// The same text given to a bare QPlainTextEdit and to a bare text view of
// the program: time to painted and memory taken.
void PeerFigures(const app::PlainTextView& ours)
{
    const QString text = ours.PlainText();
    {
        const double before = CurrentMb();
        QPlainTextEdit bare;
        bare.setFont(ours.font());
        bare.setLineWrapMode(QPlainTextEdit::NoWrap);
        bare.resize(ours.size());
        bare.show();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        bare.setPlainText(text);
        QCoreApplication::processEvents();
        bare.repaint();
        const double ms = Ms(clock);
        auto frames = Frames(bare, 1, [&bare] {
            bare.verticalScrollBar()->setValue(bare.verticalScrollBar()->maximum());
        });
        std::printf("peer QPlainTextEdit::setPlainText: %.0f ms to painted, %.0f MB more, jump to "
                    "end %.2f ms\n",
                    ms, CurrentMb() - before, frames[0]);
    }
    {
        const double before = CurrentMb();
        app::PlainTextView bare;
        bare.setFont(ours.font());
        bare.resize(ours.size());
        bare.show();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        bare.SetPlainText(text);
        QCoreApplication::processEvents();
        bare.repaint();
        const double ms = Ms(clock);
        QsciScintilla& editor = EditorOf(bare);
        auto frames = Frames(
            editor, 1, [&editor] { editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND); });
        std::printf("peer QScintilla text view (from a QString): %.0f ms to painted, %.0f MB more, "
                    "jump to end %.2f ms\n",
                    ms, CurrentMb() - before, frames[0]);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool peer = !args.contains(QStringLiteral("--no-peer"));
    args.removeAll(QStringLiteral("--no-peer"));
    QString cli, out;
    for (int i = 0; i + 1 < args.size();) {
        if (args[i] == QLatin1String("--cli") || args[i] == QLatin1String("--out")) {
            (args[i] == QLatin1String("--cli") ? cli : out) = args[i + 1];
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    if (args.isEmpty()) {
        std::fprintf(
            stderr, "usage: quillrow-app-bench TREE [RUNS] [--no-peer] [--cli PATH] [--out DIR]\n");
        return 2;
    }
    const QString tree = args[0];
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 3;

    const app::PdfWriterRegistration pdfWriter;
    // Measured with the defaults, and without touching the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    app::PrepareApplication(application);

    BenchDialogs dialogs;
    app::Program program(dialogs);
    app::MainWindow& window = program.Main();
    window.show();
    if (!window.SetStartFolder(QFile::encodeName(tree).toStdString())) {
        std::fprintf(stderr, "%s: cannot open\n", qPrintable(tree));
        return 1;
    }
    auto* view = Child<app::PlainTextView>(window, "Memo1");
    const QString cliList = out.isEmpty() ? QStringLiteral("/dev/null") : out + "/cli-list.txt";

    std::vector<double> walks, toFinish, toUsable, totals, gaps, censusGaps, paintRates, cliTimes,
        censuses, selections, appCpu, cliCpu;
    for (int run = 0; run < runs; ++run) {
        if (!cli.isEmpty()) {
            cliTimes.push_back(RunCli(cli, {"list", tree, "-o", cliList}));
            cliCpu.push_back(lastCliCpu);
        }
        const double cpuBefore = CpuMs(RUSAGE_SELF);
        dialogs.walkStarted = dialogs.writing = dialogs.finished = 0;
        dialogs.selectionShown = dialogs.selectionClosed = 0;
        view->Document().SetModified(false);
        dialogs.clock.start();
        Child<QPushButton>(window, "btnGo")->click();
        QCoreApplication::processEvents();
        window.repaint();
        const double usable = dialogs.Now();
        appCpu.push_back(CpuMs(RUSAGE_SELF) - cpuBefore);
        walks.push_back(dialogs.writing - dialogs.walkStarted);
        toFinish.push_back(dialogs.finished - dialogs.writing);
        toUsable.push_back(usable - dialogs.writing);
        totals.push_back(usable);
        censuses.push_back(dialogs.selectionShown);
        selections.push_back(dialogs.walkStarted - dialogs.selectionShown);
        gaps.push_back(dialogs.longestGap);
        censusGaps.push_back(dialogs.censusGap);
        paintRates.push_back(dialogs.paints * 1000.0 / std::max(1.0, walks.back()));
        std::printf(
            "run %d: %zu lines; walk %.0f ms; writing to finish %.0f ms; writing to usable "
            "%.0f ms; list command to usable %.0f ms; longest without events %.0f ms "
            "(census %.0f ms); repainted %.0f/s%s\n",
            run + 1, view->Document().LineCount(), walks.back(), toFinish.back(), toUsable.back(),
            usable, gaps.back(), censusGaps.back(), paintRates.back(),
            cli.isEmpty()
                ? ""
                : qPrintable(QStringLiteral("; cli %1 ms").arg(cliTimes.back(), 0, 'f', 0)));
        std::fflush(stdout);
    }
    std::printf("median of %d runs: walk %.0f ms; writing to finish %.0f ms; writing to usable "
                "%.0f ms\n",
                runs, Median(walks), Median(toFinish), Median(toUsable));
    std::printf("list command to the selection window: median %.0f ms; selection window to the "
                "walk: median %.0f ms\n",
                Median(censuses), Median(selections));
    std::printf("list command to usable: median %.0f ms; longest without events during the walk "
                "%.0f ms, during the census %.0f ms (worst run); window repainted at least %.0f "
                "times a second\n",
                Median(totals), Worst(gaps), Worst(censusGaps),
                *std::min_element(paintRates.begin(), paintRates.end()));
    if (!cli.isEmpty())
        std::printf("quillrow-cli list -o: median %.0f ms; desktop / cli %.2f (processor time: "
                    "desktop %.0f ms, cli %.0f ms, ratio %.2f)\n",
                    Median(cliTimes), Median(totals) / Median(cliTimes), Median(appCpu),
                    Median(cliCpu), Median(appCpu) / Median(cliCpu));
    std::printf("peak memory after the runs: %.0f MB\n", PeakMb());
    std::fflush(stdout);

    ScrollFigures(*view);

    if (!out.isEmpty()) {
        dialogs.saveName = out + "/app-list.txt";
        QElapsedTimer clock;
        clock.start();
        Child<QAction>(window, "Save1")->trigger();
        const double saveMs = Ms(clock);
        const bool same = ReadFile(dialogs.saveName) == ReadFile(cliList);
        std::printf("save: %.0f ms; the saved list %s the cli's list -o\n", saveMs,
                    same ? "is byte for byte" : "DIFFERS FROM");
        dialogs.saveName = out + "/app.pdf";
        const double residentBefore = CurrentMb();
        const double exportCpuBefore = CpuMs(RUSAGE_SELF);
        clock.start();
        Child<QAction>(window, "N3")->trigger();
        const double exportMs = Ms(clock);
        const double exportCpu = CpuMs(RUSAGE_SELF) - exportCpuBefore;
        // The export benchmark's bound, for the saved list and the PDF made of it.
        const double bound = 2 *
                                 static_cast<double>(QFileInfo(dialogs.saveName).size() +
                                                     QFileInfo(out + "/app-list.txt").size()) /
                                 1048576.0 +
                             50;
        std::printf("pdf export from the window: %.0f ms (processor %.0f ms); peak memory %.0f MB "
                    "(resident before the export %.0f MB); 2 x (list + pdf) + 50 MB: %.0f MB\n",
                    exportMs, exportCpu, PeakMb(), residentBefore, bound);
        if (!cli.isEmpty()) {
            const double cliPdf = RunCli(cli, {"pdf", cliList, "-o", out + "/cli.pdf"});
            std::printf(
                "quillrow-cli pdf of the saved list: %.0f ms (processor %.0f ms); desktop / "
                "cli %.2f (processor %.2f)\n",
                cliPdf, lastCliCpu, exportMs / cliPdf, exportCpu / lastCliCpu);
        }
        std::fflush(stdout);
    }
    if (peer)
        PeerFigures(*view);
    return 0;
}
