// Loading a text file into the window (named pipes, names without an
// extension, UTF-8 files in the Shift-JIS mode) and the name and the
// questions of Save.

#include "AppFixture.h"
#include "app/document/ListDocument.h"
#include "support/TempFolder.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quillrow;
using namespace quillrow::testing;

namespace {

QString Path(const std::string& path)
{
    return QString::fromStdString(path);
}

// Counts the timer ticks the window's event loop delivers while it lives.
struct TickCounter {
    QTimer timer;
    int ticks = 0;
    TickCounter()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
        timer.start(50);
    }
};

} // namespace

class LoadAndSaveTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The tests write into pipes the program stops reading: a closed pipe must
    // fail the write, not end the test program.
    void initTestCase()
    {
        QuietOffscreenWarnings();
        ::signal(SIGPIPE, SIG_IGN);
    }

    // A named pipe that no program writes to is refused within a few
    // seconds, with its name in the message; the window answers events all
    // the while and keeps its list.
    void pipeWithoutWriterIsRefused()
    {
        TempFolder dir;
        const std::string pipe = dir / "silent.fifo";
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        AppUnderTest app;
        app.View()->SetPlainText(Q("kept\n"));
        app.dialogs.files = {Path(pipe)};
        TickCounter counter;
        QElapsedTimer clock;
        clock.start();
        app.Action("N2")->trigger();
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(counter.ticks >= 10, qPrintable(QString::number(counter.ticks)));
        const QStringList errors = app.dialogs.Texts(DialogCall::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.front().startsWith(Path(pipe) + Q(": ")) &&
                     errors.front().contains(Q("書き込むプログラムがありません")),
                 qPrintable(errors.front()));
        QCOMPARE(app.Lines(), std::vector<std::string>{"kept"});
    }

    // A pipe that a program writes to is read to its end; stopping the read
    // leaves the list as it was.
    void pipeWithWriterIsRead_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("read to the end") << false;
        QTest::newRow("stopped") << true;
    }
    void pipeWithWriterIsRead()
    {
        QFETCH(bool, stop);
        TempFolder dir;
        const std::string pipe = dir / "list.fifo";
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        // The writer sends its first line after a while, and the second only
        // once the read was stopped, or at once when it is not stopped.
        std::atomic<bool> stopped{!stop};
        std::thread writer([&pipe, &stopped] {
            const int fd = ::open(pipe.c_str(), O_WRONLY);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            (void)!::write(fd, "first\n", 6);
            while (!stopped.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            (void)!::write(fd, "second\n", 7);
            ::close(fd);
        });
        AppUnderTest app;
        app.View()->SetPlainText(Q("kept\n"));
        app.dialogs.files = {Path(pipe)};
        if (stop) {
            QTimer::singleShot(600, &app.window, [&app, &stopped] {
                Child<QProgressDialog>(app.window, "pipeReadProgress")->cancel();
                stopped.store(true);
            });
        }
        app.Action("N2")->trigger();
        writer.join();
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Error), QStringList());
        if (stop)
            QCOMPARE(app.Lines(), std::vector<std::string>{"kept"});
        else
            QCOMPARE(app.Lines(), (std::vector<std::string>{"first", "second"}));
    }

    // Save proposes the name of what the view holds, not of the folder the
    // tree shows now: a listed folder's name beside it, a loaded file's own
    // name (a file without an extension loads under the name as typed).
    void saveProposesTheNameOfWhatTheViewHolds()
    {
        TempTree tree;
        tree.File("a.txt", "abc", 1000000000);
        TempFolder other;
        const std::string readme = other / "README";
        WriteBytes(readme, "read me\n");
        AppUnderTest app;
        app.List(tree.Root());
        QVERIFY(app.window.SetStartFolder(other.Root()));
        app.dialogs.Clear();
        app.Action("Save1")->trigger();
        QCOMPARE(app.dialogs.calls.back().kind, DialogCall::Kind::Save);
        QCOMPARE(app.dialogs.calls.back().spec.InitialName, Path(tree.Root()) + Q("ﾃﾞｨﾚｸﾄﾘ"));

        app.dialogs.Clear();
        app.Document().SetModified(false);
        app.dialogs.files = {Path(readme)};
        app.Action("N2")->trigger();
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Error), QStringList());
        QCOMPARE(app.Lines(), std::vector<std::string>{"read me"});
        app.Document().SetModified(true);
        // Starting a run asks to save the loaded text first: its own name.
        app.dialogs.Clear();
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::Yes};
        app.List(tree.Root());
        QCOMPARE(app.dialogs.calls[2].kind, DialogCall::Kind::Save);
        QCOMPARE(app.dialogs.calls[2].spec.InitialName, Path(readme));
    }

    // A UTF-8 file loaded in the Shift-JIS mode says how many characters
    // would become '?' and offers UTF-8 for this file; the option stays.
    void utf8FileInShiftJisMode_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("UTF-8 for this file") << QMessageBox::Yes << QByteArray("emoji 😀 café\n");
        QTest::newRow("Shift-JIS") << QMessageBox::No << QByteArray("emoji ? caf?\r\n");
        QTest::newRow("cancel") << QMessageBox::Cancel << QByteArray("kept\r\n");
    }
    void utf8FileInShiftJisMode()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QByteArray, saved);
        TempFolder dir;
        const std::string text = dir / "mixed.txt";
        WriteBytes(text, "emoji 😀 café\n");
        AppUnderTest app;
        app.View()->SetPlainText(Q("kept\n"));
        app.dialogs.files = {Path(text)};
        app.dialogs.answers = {answer};
        app.Action("N2")->trigger();
        const QStringList questions = app.dialogs.Texts(DialogCall::Kind::Question);
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.front().contains(Q("Shift-JIS にない文字が 2 個")),
                 qPrintable(questions.front()));
        QCOMPARE(app.options.Options().Encoding, listing::ListEncoding::ShiftJis);

        const std::string target = dir / "saved.txt";
        app.dialogs.Clear();
        app.dialogs.files = {Path(target)};
        app.Action("Save1")->trigger();
        QCOMPARE(ReadBytes(target), saved.toStdString());
    }

    // An emptied list that is still marked modified is written as an empty
    // file by Save and by "はい" on closing alike, after a question; "いいえ"
    // writes nothing and keeps the window.
    void emptiedListIsSavedAfterAsking_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::addColumn<bool>("agree");
        QTest::newRow("save, yes") << false << true;
        QTest::newRow("save, no") << false << false;
        QTest::newRow("close, yes") << true << true;
        QTest::newRow("close, no") << true << false;
    }
    void emptiedListIsSavedAfterAsking()
    {
        QFETCH(bool, byClosing);
        QFETCH(bool, agree);
        TempFolder dir;
        const std::string target = dir / "empty.txt";
        AppUnderTest app;
        app.View()->SetPlainText(Q("line\n"));
        app.Editor()->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
        QTest::keyClick(app.Editor(), Qt::Key_Delete);
        QCOMPARE(app.Document().LineCount(), std::size_t(0));
        QVERIFY(app.Modified());
        app.dialogs.files = {Path(target)};
        const QMessageBox::StandardButton emptyAnswer = agree ? QMessageBox::Yes : QMessageBox::No;
        if (byClosing) {
            app.dialogs.answers = {QMessageBox::Yes, emptyAnswer};
            QCOMPARE(app.window.close(), agree);
        } else {
            app.dialogs.answers = {emptyAnswer};
            app.Action("Save1")->trigger();
        }
        QVERIFY(
            app.dialogs.Texts(DialogCall::Kind::Question).back().startsWith(Q("リストは空です")));
        QCOMPARE(QFileInfo::exists(Path(target)), agree);
        if (agree)
            QCOMPARE(ReadBytes(target), std::string());
        QCOMPARE(app.Modified(), !agree);
    }
};

QTEST_MAIN(LoadAndSaveTest)
#include "LoadAndSaveTest.moc"
