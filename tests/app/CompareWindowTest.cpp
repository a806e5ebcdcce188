// "比較…": two saved lists, or a saved list and the current folder, shown
// as a tree of differences by folder, filtered by kind, the report saved
// and exported to PDF.

#include "app/windows/CompareWindow.h"

#include "AppFixture.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <QTreeWidget>

using namespace quillrow;
using namespace quillrow::testing;

namespace {

QString QS(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Read against kNewList: same.txt agrees on both sides, gone.txt is only here, added.txt only
// there, and sub/m.txt keeps its date but goes from size 5 to 7. The roots differ, so folders have
// to be matched by their path below the root: /old/sub and /new/sub are both "sub".
const std::string kOldList = "検索指定ディレクトリ： /old\n"
                             "\tsame.txt\t2026/01/02\t1\n"
                             "\tgone.txt\t2026/01/02\t1\n"
                             "/old/sub\n"
                             "\tm.txt\t2026/01/02\t5\n";
const std::string kNewList = "検索指定ディレクトリ： /new\n"
                             "\tsame.txt\t2026/01/02\t1\n"
                             "\tadded.txt\t2026/01/02\t1\n"
                             "/new/sub\n"
                             "\tm.txt\t2026/01/02\t7\n";

// The visible rows of the tree: "folder (count)" and "  name kind".
QStringList VisibleRows(const QTreeWidget& tree)
{
    QStringList rows;
    for (int f = 0; f < tree.topLevelItemCount(); ++f) {
        const QTreeWidgetItem* folder = tree.topLevelItem(f);
        // A child's isHidden tells only of its own flag, so the rows of a hidden folder have to be
        // left out here, together with the folder.
        if (folder->isHidden())
            continue;
        rows << folder->text(0) + QStringLiteral(" (") + folder->text(1) + QStringLiteral(")");
        for (int i = 0; i < folder->childCount(); ++i)
            if (!folder->child(i)->isHidden())
                rows << QStringLiteral("  ") + folder->child(i)->text(0) + QStringLiteral(" ") +
                            folder->child(i)->text(1);
    }
    return rows;
}

} // namespace

class CompareWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before the tests. The settings must be redirected by then, because making
    // an AppUnderTest clears the settings it finds.
    void initTestCase() { PrepareTests(); }

    void twoSavedListsShownFilteredSavedAndExported()
    {
        TempFolder dir;
        WriteFile(dir / "old.txt", kOldList);
        WriteFile(dir / "new.txt", kNewList);
        AppUnderTest app;
        // Taken in the order the program asks for files: the two lists, then the text report, then
        // the PDF. The clicks in the script below have to keep to that order.
        app.dialogs.files = {QS(dir / "old.txt"), QS(dir / "new.txt"), QS(dir / "report.txt"),
                             QS(dir / "report.pdf")};
        // No asks for a second saved list; Yes, as in the next test, takes the current folder
        // instead.
        app.dialogs.answers = {QMessageBox::No};
        QStringList all, changedOnly;
        QString counts;
        // Runs while the trigger below is still under way. It only records into locals, since a
        // failing QCOMPARE in here would leave the lambda and not the test.
        app.dialogs.scripts[QStringLiteral("CompareWindow")] = [&](QDialog& window) {
            const auto& tree = *Child<QTreeWidget>(window, "CompareTree");
            counts = Child<QLabel>(window, "CompareCounts")->text();
            all = VisibleRows(tree);
            Child<QCheckBox>(window, "FilterAdded")->setChecked(false);
            Child<QCheckBox>(window, "FilterRemoved")->setChecked(false);
            changedOnly = VisibleRows(tree);
            QTest::mouseClick(Child<QPushButton>(window, "SaveReport"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(window, "ExportReport"), Qt::LeftButton);
            window.reject();
        };
        app.Action("Compare1")->trigger();
        QVERIFY2(app.dialogs.Texts(DialogCall::Kind::Error).isEmpty(),
                 qPrintable(app.dialogs.Texts(DialogCall::Kind::Error).join('\n')));
        QCOMPARE(counts, Q("ファイル: 追加 1, 削除 1, 変更 1, 移動 0, 不明 0, 同じ 1 / フォルダ: "
                           "追加 0, 削除 0"));
        // same.txt is counted as 同じ 1 above but gets no row, so the top folder shows 2 and not 3.
        QCOMPARE(all, (QStringList{Q("(検索指定ディレクトリ) (2)"), Q("  added.txt 追加"),
                                   Q("  gone.txt 削除"), Q("sub (1)"), Q("  m.txt 変更")}));
        // Both rows of the top folder were of the kinds switched off, so the folder's own row goes
        // as well.
        QCOMPARE(changedOnly, (QStringList{Q("sub (1)"), Q("  m.txt 変更")}));
        const std::string report = ReadFile(dir / "report.txt");
        // The newline in front ties "sub" to the start of a line, with its changed file directly
        // below.
        QVERIFY2(report.find("\nsub\n  * m.txt  サイズ 5 → 7\n") != std::string::npos,
                 report.c_str());
        QVERIFY(QpdfAccepts(dir / "report.pdf"));
        QVERIFY(PageText(dir / "report.pdf", 1).find("m.txt") != std::string::npos);
    }

    // The current folder, listed now, against a list saved earlier of it.
    void aSavedListAgainstTheCurrentFolder()
    {
        TempTree tree;
        // Three bytes and the date of the saved line, so a.txt counts as the same and only b.txt,
        // missing from the folder, is left to show.
        tree.File("r/a.txt", "abc", Utc(2026, 1, 2));
        TempFolder dir;
        WriteFile(dir / "old.txt", "検索指定ディレクトリ： /x\n\ta.txt\t2026/01/02\t3\n"
                                   "\tb.txt\t2026/01/02\t3\n");
        AppUnderTest app;
        QVERIFY(app.window.SetStartFolder(tree / "r"));
        app.dialogs.files = {QS(dir / "old.txt")};
        app.dialogs.answers = {QMessageBox::Yes};
        QStringList rows;
        app.dialogs.scripts[QStringLiteral("CompareWindow")] = [&](QDialog& window) {
            rows = VisibleRows(*Child<QTreeWidget>(window, "CompareTree"));
            window.reject();
        };
        app.Action("Compare1")->trigger();
        QVERIFY(app.dialogs.Texts(DialogCall::Kind::Error).isEmpty());
        QCOMPARE(rows, (QStringList{Q("(検索指定ディレクトリ) (1)"), Q("  b.txt 削除")}));
    }

    void anUnreadableListIsReported()
    {
        TempFolder dir;
        AppUnderTest app;
        app.dialogs.files = {QS(dir / "missing.txt"), QS(dir / "missing.txt")};
        app.dialogs.answers = {QMessageBox::No};
        app.Action("Compare1")->trigger();
        const QStringList errors = app.dialogs.Texts(DialogCall::Kind::Error);
        // Two unreadable names give one message. The size is checked first because a failure
        // returns here, before errors[0] could be read from an empty list.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(Q("missing.txt: No such file or directory")),
                 qPrintable(errors[0]));
    }
};

// The main made here creates the QApplication before a slot runs; PrepareTests needs it for qApp.
QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
