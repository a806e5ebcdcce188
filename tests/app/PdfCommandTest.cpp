// The PDF commands: "出力のみ", "ﾃｷｽﾄ読込＆出力" and the export after a
// listing, with their notices, dialogs, progress window and files.

#include "AppFixture.h"
#include "app/windows/PdfExportProgressWindow.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QProgressBar>

using namespace quillrow;
using namespace quillrow::testing;

namespace {

const QString kAskPdfName = QString::fromUtf8("PDFﾌｧｲﾙのﾌｧｲﾙ名、保存先を指定して下さい。");
const QString kAskTextFile =
    QString::fromUtf8("PDF変換を行いたいテキストファイルを指定して下さい。");

// Watches the PDF progress window: how often it was shown, and its gauge
// when it was hidden again.
class ProgressWatch : public QObject {
public:
    // A filter on the application object sees the events of every widget, so the progress window
    // need not exist yet. The watch must be created before the command is triggered, or the first
    // show is missed.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;
    int hidden = 0;
    // -1 means that no hide has been seen yet, which a real gauge reading of 0 could not tell
    // apart.
    int maximum = -1, position = -1;
    QString caption;

protected:
    // The cast gives null for other objects, the gauge inside the window included, so the window's
    // own events are what is counted. The gauge is read at the moment of hiding, while the window
    // still holds its last state. Returning false lets the event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* bar = qobject_cast<app::PdfExportProgressWindow*>(watched);
        if (bar != nullptr && event->type() == QEvent::Show) {
            ++shown;
            caption = bar->windowTitle();
        } else if (bar != nullptr && event->type() == QEvent::Hide) {
            ++hidden;
            maximum = Child<QProgressBar>(*bar, "Gauge1")->maximum();
            position = Child<QProgressBar>(*bar, "Gauge1")->value();
        }
        return false;
    }
};

// The numbers start at 1, and the lines are Shift-JIS, as the document holds them. PageText is
// compared with plain literals instead. A count of 0 gives an empty list.
std::vector<std::string> NumberedLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(Sjis("行") + std::to_string(i));
    return lines;
}

} // namespace

class PdfCommandTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PrepareTests(); }

    // 51 lines: two pages, 50 and 1; the name typed without extension gets
    // ".pdf"; the text view and its mark stay as they were.
    void exportOnly()
    {
        TempFolder dir;
        AppUnderTest app;
        app.Document().SetLines(NumberedLines(51));
        app.Document().SetModified(true);
        // The queued name is the answer the save dialog will give. It has no extension on purpose,
        // while the checks below look for "out.pdf".
        app.dialogs.files = {QString::fromStdString(dir / "out")};
        ProgressWatch watch;
        app.Action("N3")->trigger();

        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message), QStringList{kAskPdfName});
        // The save dialog must be the last call: after a successful export no further message or
        // question may follow.
        const auto& dialog = app.dialogs.calls.back();
        QCOMPARE(dialog.kind, DialogCall::Kind::Save);
        QCOMPARE(dialog.spec.Filter, Q("PDFﾌｧｲﾙ(*.pdf)|*.pdf"));
        QCOMPARE(dialog.spec.DefaultExtension, Q("pdf"));
        QCOMPARE(dialog.spec.InitialName, QString());
        QVERIFY(!dialog.spec.ConfirmOverwrite);
        const std::string pdf = dir / "out.pdf";
        QVERIFY(QpdfAccepts(pdf));
        QCOMPARE(PageCount(pdf), 2);
        QVERIFY(PageText(pdf, 1).starts_with("行1\n行2\n"));
        QCOMPARE(PageText(pdf, 2), std::string("行51\n"));
        QCOMPARE(watch.shown, 1);
        QCOMPARE(watch.hidden, 1);
        QCOMPARE(watch.caption, Q("PDF出力進捗"));
        QCOMPARE(watch.maximum, 51);
        // The maximum is the line count, 51, but the window is hidden with the gauge at 50, so a
        // full gauge must not be expected.
        QCOMPARE(watch.position, 50);
        QCOMPARE(app.Lines(), NumberedLines(51));
        // Exporting does not count as saving: the list is still marked as changed.
        QVERIFY(app.Modified());
        QVERIFY(app.dialogs.Texts(DialogCall::Kind::Error).isEmpty());
    }

    void exportOnlyOnAnEmptyViewDoesNothing()
    {
        AppUnderTest app;
        ProgressWatch watch;
        app.Action("N3")->trigger();
        // No call at all means that the command stops before the notice asking for a file name,
        // not just before the save dialog.
        QVERIFY(app.dialogs.calls.empty());
        QCOMPARE(watch.shown, 0);
    }

    // Cancelled: no file, no progress window. An existing file chosen is
    // replaced without a question.
    void cancelledAndReplaced()
    {
        TempFolder dir;
        AppUnderTest app;
        app.Document().SetLines(NumberedLines(3));
        ProgressWatch watch;
        // No file name is queued here, which the save dialog treats as cancelled.
        app.Action("N3")->trigger();
        QCOMPARE(watch.shown, 0);
        QVERIFY(std::filesystem::is_empty(dir.Root()));

        const std::string pdf = dir / "old.pdf";
        WriteFile(pdf, "old content");
        app.dialogs.files = {QString::fromStdString(pdf)};
        app.Action("N3")->trigger();
        // The page must hold the three new lines and nothing more, so the old content is replaced
        // and not added to.
        QCOMPARE(PageText(pdf, 1), std::string("行1\n行2\n行3\n"));
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Question), QStringList());
    }

    void exportErrorIsReported()
    {
        TempFolder dir;
        AppUnderTest app;
        app.Document().SetLines(NumberedLines(3));
        // The folder "missing" does not exist and the export does not create it, so the file
        // cannot be opened for writing.
        const std::string pdf = dir / "missing/out.pdf";
        app.dialogs.files = {QString::fromStdString(pdf)};
        ProgressWatch watch;
        app.Action("N3")->trigger();
        const QStringList errors = app.dialogs.Texts(DialogCall::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(Q("ファイル ") + QString::fromStdString(pdf) +
                                      Q(" を作成できません")),
                 qPrintable(errors[0]));
        QVERIFY2(errors[0].contains(Q("No such file")), qPrintable(errors[0]));
        // The counts are compared with each other and not with a number. Whether the window
        // appears before the failure is left open, but it must not stay on the screen.
        QCOMPARE(watch.shown, watch.hidden);
        QCOMPARE(app.Lines(), NumberedLines(3));
    }

    // The file's lines replace the view (a Shift-JIS file and a UTF-8 file
    // read alike), then the export runs; the counts stay.
    void loadTextAndExport_data()
    {
        // The three rows hold the same four lines, the third of them empty. They differ in
        // encoding, in line ends and in whether the last line is ended, so a final line break must
        // not add a fifth line and a byte order mark must not show up in the first.
        QTest::addColumn<QByteArray>("bytes");
        const std::string sjis = Sjis("一行目 データ\r\n二行目〜\r\n\r\nlast");
        QTest::newRow("Shift-JIS, CR LF") << QByteArray::fromStdString(sjis);
        QTest::newRow("UTF-8, LF") << QByteArray("一行目 データ\n二行目〜\n\nlast\n");
        QTest::newRow("UTF-8 with BOM, CR")
            << QByteArray("\xEF\xBB\xBF一行目 データ\r二行目〜\r\rlast");
    }

    void loadTextAndExport()
    {
        QFETCH(QByteArray, bytes);
        TempFolder dir;
        const std::string text = dir / "input.txt";
        WriteFile(text, bytes.toStdString());
        AppUnderTest app;
        // The label is set to a value that the loaded text would not give, so a count recomputed
        // or cleared by the load would be noticed.
        Child<QLabel>(app.window, "Label3")->setText("9");
        app.View()->SetPlainText("old list\n");
        app.Document().SetModified(true);
        // The names are used in order: the first answers the open dialog, the second the save
        // dialog.
        app.dialogs.files = {QString::fromStdString(text), QString::fromStdString(dir / "out.pdf")};
        // The unsaved list is not replaced without a question.
        app.dialogs.answers = {QMessageBox::No};
        app.Action("N2")->trigger();
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Question),
                 QStringList{Q("作成したディレクトリリストは変更されています。\r保存しますか？")});

        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message),
                 (QStringList{kAskTextFile, kAskPdfName}));
        // Index 1 holds because the notice asking for the text file is the one call before the
        // open dialog. A question asked earlier would move it.
        const DialogCall& open = app.dialogs.calls[1];
        QCOMPARE(open.kind, DialogCall::Kind::Open);
        QCOMPARE(open.spec.Filter, app::MainWindow::TextOpenDialogSpec().Filter);
        // 〜 is code page 932's 0x8160, which reads back as U+FF5E.
        QCOMPARE(app.View()->PlainText(), Q("一行目 データ\n二行目～\n\nlast\n"));
        QCOMPARE(app.Lines(), (std::vector<std::string>{Sjis("一行目 データ"),
                                                        Sjis("二行目") + "\x81\x60", "", "last"}));
        // The flag was set before the load, so the load itself must clear it.
        QVERIFY(!app.Modified());
        QCOMPARE(app.FileCount(), Q("9"));
        const std::string page = PageText(dir / "out.pdf", 1);
        // The comparison stops before the wave dash and goes on after it, so it does not depend on
        // which code point the PDF gives back for that character.
        QVERIFY2(page.starts_with("一行目 データ\n二行目") && page.ends_with("\nlast\n"),
                 page.c_str());
    }

    // Three rounds with growing progress: the dialog is cancelled, the chosen file cannot be read,
    // and the file is read but empty. In the first two the old line must survive.
    void loadCancelledOrFailing()
    {
        TempFolder dir;
        AppUnderTest app;
        app.View()->SetPlainText("kept\n");
        app.Action("N2")->trigger();
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message), QStringList{kAskTextFile});
        QCOMPARE(app.Lines(), std::vector<std::string>{"kept"});

        // Clearing the recorded calls makes the lists below speak of this round alone.
        app.dialogs.Clear();
        const std::string missing = dir / "missing.txt";
        app.dialogs.files = {QString::fromStdString(missing)};
        app.Action("N2")->trigger();
        const QStringList errors = app.dialogs.Texts(DialogCall::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QString::fromStdString(missing)), qPrintable(errors[0]));
        // The notice asking for a PDF name is absent, so a failed load must end the command before
        // the export starts.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message), QStringList{kAskTextFile});
        QCOMPARE(app.Lines(), std::vector<std::string>{"kept"});

        // An empty file empties the view but exports nothing.
        app.dialogs.Clear();
        WriteFile(dir / "empty.txt", "");
        app.dialogs.files = {QString::fromStdString(dir / "empty.txt")};
        app.Action("N2")->trigger();
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message), QStringList{kAskTextFile});
        // An empty file gives no lines at all, not one empty line.
        QCOMPARE(app.Lines(), std::vector<std::string>());
    }

    // With "ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成後必ずPDF出力を行う。" on, a listing is exported
    // when it holds more than the header line.
    void pdfAfterList()
    {
        TempFolder dir;
        TempTree tree;
        tree.File("a.txt", "1", Utc(2024, 5, 6, 7, 8, 10));
        tree.File("sub/b.txt", "22", Utc(2024, 5, 6, 7, 8, 10));
        AppUnderTest app;
        app.dialogs.scripts[Q("frmOption")] = [](QDialog& window) {
            auto& options = static_cast<app::OptionsDialog&>(window);
            ClickCheckBox(Child<QCheckBox>(options, "ckbPDF1"));
            // "Button4" belongs to the page with index 3, the one PDF2 opens. Pressing it closes
            // the window so that the command can finish.
            QTest::mouseClick(options.findChild<QPushButton*>("Button4"), Qt::LeftButton);
        };
        app.Action("PDF2")->trigger();
        QVERIFY(app.options.Options().PdfAfterList);

        app.dialogs.Clear();
        app.dialogs.files = {QString::fromStdString(dir / "list")};
        app.List(tree.Root());
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message), QStringList{kAskPdfName});
        // The automatic export leaves the new listing marked as unsaved, just as the separate
        // command does.
        QVERIFY(app.Modified());
        const std::string page = PageText(dir / "list.pdf", 1);
        QVERIFY2(page.starts_with("検索指定ディレクトリ： " + AsReadBack(tree.Root()) + "\n"),
                 page.c_str());
        // The line shows the default order of name, date and size. The hour has no leading zero
        // while minutes and seconds keep theirs, and the final 1 is the size of the one-byte file.
        QVERIFY2(page.find("a.txt 2024/05/06 7:08:10 1\n") != std::string::npos, page.c_str());
        QVERIFY2(page.find("b.txt 2024/05/06 7:08:10 2\n") != std::string::npos, page.c_str());

        // Only the header line: no export.
        Child<QCheckBox>(app.options, "ckbKaku")->setChecked(true);
        // Neither file has this extension, so the filter leaves the header line alone. The
        // controls are set without opening the window, and the next listing picks the values up
        // from there.
        Child<QLineEdit>(app.options, "edKaku")->setText("none");
        app.dialogs.Clear();
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::No};
        app.List(tree.Root());
        QCOMPARE(app.Lines().size(), std::size_t(1));
        // With the option still on, neither the notice nor the save dialog may appear, so the line
        // count is checked before the user is asked anything about a PDF.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message), QStringList());
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Save), QStringList());
    }
};

QTEST_MAIN(PdfCommandTest)
#include "PdfCommandTest.moc"
