// The windows' small helpers whose faults would not show in a whole flow:
// file dialog filters and default extensions, lines of the text view.

#include "AppFixture.h"
#include "listing/LineList.h"
#include "pdf/PdfImages.h"
#include "pdf/fonts/PdfFontRegistry.h"

using namespace quillrow;
using namespace quillrow::testing;

class HelpersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PrepareTests(); }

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
        QPlainTextEdit memo;
        memo.setPlainText(text);
        QCOMPARE(app::TextViewLineCount(memo), std::size_t(count));
        QCOMPARE(app::TextViewLines(memo).size(), std::size_t(count));
    }

    // Lines appended one by one and in one operation read back the same,
    // with empty lines kept, after typed text without a line end too.
    void appendedLinesReadBack()
    {
        QPlainTextEdit memo;
        QLabel files, folders;
        app::ListingTextView view(memo, files, folders);
        listing::LineList lines;
        const std::string third = Sjis("三番目");
        for (const std::string& line :
             {std::string("first"), std::string(), third, std::string("last")})
            lines.Append(line);

        view.AppendLines(lines);
        QCOMPARE(view.LineCount(), std::size_t(4));
        memo.document()->setModified(true);
        view.AppendLine("fifth");
        QVERIFY(memo.document()->isModified());
        memo.moveCursor(QTextCursor::End);
        memo.insertPlainText("typed");
        view.AppendLines(lines);
        const std::vector<std::string> expected{"first",        "",      Sjis("三番目"), "last",
                                                "fifth",        "typed", "first",        "",
                                                Sjis("三番目"), "last"};
        QCOMPARE(app::TextViewLines(memo), expected);
        view.Clear();
        QCOMPARE(view.LineCount(), std::size_t(0));
        QVERIFY(!memo.document()->isModified());
    }
};

QTEST_MAIN(HelpersTest)
#include "HelpersTest.moc"
