// The windows' small helpers whose faults would not show in a whole flow:
// file dialog filters and default extensions, lines of the text view.

#include "AppFixture.h"
#include "app/Dialogs.h"
#include "app/document/DocumentLineSource.h"
#include "app/widgets/FolderTree.h"
#include "app/windows/UnreadableNoticeDialog.h"
#include "listing/LineList.h"
#include "pdf/PdfImages.h"
#include "pdf/fonts/PdfFontRegistry.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <sys/stat.h>

using namespace quillrow;
using namespace quillrow::testing;

class HelpersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PrepareTests(); }

    // The notice names the first few; "詳細" shows every one, copyable.
    void unreadableNoticeShowsAllOnRequest()
    {
        listing::UnreadableReport report;
        for (int i = 0; i < 8; ++i)
            report.Entries.push_back({"/share/d" + std::to_string(i), EACCES, i != 7});
        report.Folders = 7;
        report.Files = 1;
        app::UnreadableNoticeDialog notice(report);
        const QString summary = Child<QLabel>(notice, "unreadableSummary")->text();
        QVERIFY2(summary.startsWith(QStringLiteral("読み取れなかったフォルダ 7 個、ファイル 1 個")),
                 qPrintable(summary));
        QVERIFY(summary.contains(QStringLiteral("/share/d0/: Permission denied")));
        QVERIFY(!summary.contains(QStringLiteral("/share/d7")));
        QVERIFY(summary.contains(QStringLiteral("ほか 3 件")));
        auto* details = Child<QPlainTextEdit>(notice, "unreadableDetails");
        QVERIFY(details->isHidden());
        auto* button = Child<QPushButton>(notice, "unreadableDetailsButton");
        QCOMPARE(button->text(), QStringLiteral("詳細"));
        button->click();
        QVERIFY(!details->isHidden());
        QVERIFY(details->isReadOnly());
        QCOMPARE(details->toPlainText().count(QLatin1Char('\n')), 8);
        QVERIFY(details->toPlainText().endsWith(QStringLiteral("/share/d7: Permission denied\n")));
        QCOMPARE(details->textCursor().selectedText().size(), details->toPlainText().size());
    }

    // What program start fills before any window, held until the end.
    void pdfWriterRegistration()
    {
        QVERIFY(pdf::LookUpImageCreator(pdf::kPdfBitmapClassName) == nullptr);
        {
            const app::PdfWriterRegistration registration;
            QVERIFY(pdf::LookUpImageCreator(pdf::kPdfBitmapClassName) != nullptr);
            QVERIFY(pdf::LookUp("Gothic") != nullptr);
        }
        QVERIFY(pdf::LookUpImageCreator(pdf::kPdfBitmapClassName) == nullptr);
    }

    void nameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("qt");
        QTest::newRow("list") << Q("ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|すべてのﾌｧｲﾙ|*.*")
                              << QStringList{Q("ﾃｷｽﾄﾌｧｲﾙ(*.txt)"), Q("すべてのﾌｧｲﾙ (*)")};
        QTest::newRow("pdf") << Q("PDFﾌｧｲﾙ(*.pdf)|*.pdf") << QStringList{Q("PDFﾌｧｲﾙ(*.pdf)")};
        QTest::newRow("several patterns")
            << Q("Texts|*.txt;*.log") << QStringList{Q("Texts (*.txt *.log)")};
    }

    void nameFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, qt);
        QCOMPARE(app::QtNameFilters(filter), qt);
    }

    void defaultExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("none") << "/d/out"
                              << "/d/out.pdf";
        QTest::newRow("own") << "/d/out.PDF"
                             << "/d/out.PDF";
        QTest::newRow("other") << "/d/out.txt"
                               << "/d/out.txt";
        QTest::newRow("dotted folder") << "/d/v1.2/out"
                                       << "/d/v1.2/out.pdf";
        QTest::newRow("trailing dot") << "/d/out."
                                      << "/d/out.pdf";
    }

    void defaultExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QCOMPARE(app::WithDefaultExtension(typed, "pdf"), saved);
    }

    // A line end at the very end adds no line; an empty view has none.
    // The file dialogs are Qt's, with icons by kind: a FIFO, which would block
    // a reader of its contents, gets its icon at once.
    void fileDialogsNeverReadContents()
    {
        QFileDialog dialog;
        app::PlainFileIconProvider icons;
        app::ConfigureFileDialog(dialog, icons);
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog.iconProvider(), &icons);
        TempTree dir;
        const std::string fifo = dir / "fifo.txt";
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        QElapsedTimer clock;
        clock.start();
        const QIcon icon = icons.icon(QFileInfo(QString::fromStdString(fifo)));
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(icon.cacheKey(), icons.icon(QAbstractFileIconProvider::File).cacheKey());
    }

    void lineCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one, no end") << "a" << 1;
        QTest::newRow("one") << "a\n" << 1;
        QTest::newRow("empty line") << "\n" << 1;
        QTest::newRow("trailing empty line") << "a\n\n" << 2;
        QTest::newRow("two, no end") << "a\nb" << 2;
    }

    void lineCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        app::PlainTextView view;
        view.SetPlainText(text);
        QCOMPARE(view.Document().LineCount(), std::size_t(count));
        QCOMPARE(view.Document().Lines().size(), std::size_t(count));
    }

    // Lines appended one by one and in one operation read back the same,
    // with empty lines kept, after typed text without a line end too.
    void appendedLinesReadBack()
    {
        app::PlainTextView memo;
        app::ListDocument& document = memo.Document();
        QLabel files, folders;
        app::ListingTextView view(document, files, folders);
        listing::LineList lines;
        const std::string third = Sjis("三番目");
        for (const std::string& line :
             {std::string("first"), std::string(), third, std::string("last")})
            lines.Append(line);

        view.AppendLines(lines);
        QCOMPARE(view.LineCount(), std::size_t(4));
        document.SetModified(true);
        view.AppendLine("fifth");
        QVERIFY(document.IsModified());
        auto* editor = Child<QsciScintilla>(memo, "textEditor");
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        editor->insert("typed");
        view.AppendLines(lines);
        const std::vector<std::string> expected{"first",        "",      Sjis("三番目"), "last",
                                                "fifth",        "typed", "first",        "",
                                                Sjis("三番目"), "last"};
        QCOMPARE(document.Lines(), expected);
        view.Clear();
        QCOMPARE(view.LineCount(), std::size_t(0));
        QVERIFY(!document.IsModified());
    }

    // Save and the export read the view a block at a time: every line as the
    // whole-text copy has it, empty lines at a block's end included, and a
    // page's lines still readable after the next block was read.
    // Mounts of a chroot set up by another program (its proc, sys and dev,
    // and the folders bound into it) are no volume of the user's; a mount
    // whose folder merely ends in "proc" is.
    void volumesLeaveOutForeignRoots()
    {
        const std::string mountInfo =
            "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
            "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
            "60 27 8:17 / /media/usb rw,relatime - vfat /dev/sdb1 rw\n"
            "61 27 8:18 / /srv/my\\040proc rw,relatime - ext4 /dev/sdb2 rw\n"
            "45 27 0:40 / /tmp/jail/proc rw,relatime - proc proc rw\n"
            "46 27 0:6 / /tmp/jail/dev rw,relatime - devtmpfs udev rw\n"
            "47 27 254:0 /home /tmp/jail/home rw,relatime - ext4 /dev/vda rw\n"
            "48 27 8:19 / /var/lib/build\\040root/sys rw shared:5 - sysfs sysfs rw\n"
            "49 27 8:20 / /var/lib/build\\040root/data rw,relatime - xfs /dev/sdc1 rw\n";
        QCOMPARE(app::ForeignRoots(mountInfo),
                 (std::vector<std::string>{"/tmp/jail", "/var/lib/build root"}));
        QCOMPARE(app::VolumesOutsideForeignRoots(mountInfo),
                 (std::vector<std::string>{"/", "/media/usb", "/srv/my proc"}));
    }

    void documentLineSourceReadsLikeTheWholeText()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < 9000; ++i)
            lines.push_back(i % 4095 < 3 || i > 8990 ? std::string()
                                                     : Sjis("行") + std::to_string(i));
        app::PlainTextView view;
        view.Document().SetLines(lines);
        const app::DocumentLineSource source(view.Document());
        QCOMPARE(source.Count(), lines.size());
        std::vector<std::string_view> page;
        for (std::size_t i = 0; i < source.Count(); ++i) {
            page.push_back(source.Line(i));
            if (page.size() == 50 || i + 1 == source.Count()) {
                for (std::size_t k = 0; k < page.size(); ++k)
                    QCOMPARE(std::string(page[k]), lines[i + 1 - page.size() + k]);
                page.clear();
            }
        }
    }
};

QTEST_MAIN(HelpersTest)
#include "HelpersTest.moc"
