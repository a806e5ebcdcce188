// The desktop conveniences around the list: the volumes box, the find bar.

#include "AppFixture.h"
#include "app/DesktopSettings.h"
#include "app/Dialogs.h"
#include "app/widgets/FindBar.h"
#include "app/widgets/FolderTree.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QScrollBar>
#include <QSettings>

using namespace quillrow;
using namespace quillrow::testing;

namespace {

QString Selected(const AppUnderTest& app)
{
    return app.Editor()->selectedText();
}

void SetFindText(AppUnderTest& app, const QString& text)
{
    auto* box = Child<QLineEdit>(app.window, "findText");
    // With the old text selected, the first typed character replaces it. The text arrives as key
    // events, so the box sees it as it would a person's typing.
    box->selectAll();
    Type(box, text);
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PrepareTests(); }

    void volumesBoxLeavesOutRuntimeFileSystems()
    {
        AppUnderTest app;
        auto* box = Child<app::VolumeComboBox>(app.window, "DriveComboBox1");
        QCOMPARE(box->itemText(0), Q("/"));
        // Row 0 is the root folder, checked above. The slash added to the prefix keeps the match
        // to whole path parts: /run/user is refused, while a volume at /running would pass.
        for (int i = 1; i < box->count(); ++i) {
            const QString root = box->itemText(i);
            for (const char* runtime : {"/proc", "/sys", "/dev", "/run"})
                QVERIFY2(root != Q(runtime) && !root.startsWith(Q(runtime) + '/'),
                         qPrintable(root));
        }
    }

    void ctrlFOpensTheBarAndEscapeHidesIt()
    {
        AppUnderTest app;
        auto* bar = Child<app::FindBar>(app.window, "findBar");
        // A widget has the keyboard focus only in the active window, so the focus checks below
        // would fail without this.
        QApplication::setActiveWindow(&app.window);
        QVERIFY(QTest::qWaitForWindowActive(&app.window));
        QVERIFY(!bar->isVisible());
        app.View()->setFocus();
        // Sent to the editor and not to the window: the shortcut has to work from where the user
        // is reading.
        QTest::keyClick(app.Editor(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar->isVisible());
        QVERIFY(Child<QLineEdit>(app.window, "findText")->hasFocus());
        QTest::keyClick(Child<QLineEdit>(app.window, "findText"), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(app.View()->hasFocus());
    }

    void findsForwardBackwardAndGoesRound()
    {
        AppUnderTest app;
        app.View()->SetPlainText(Q("一 Abc\n二 abc\n三 ABC\n四 なし\n"));
        app.window.findChild<QAction*>("findAction")->trigger();
        SetFindText(app, Q("abc"));
        auto* next = Child<QPushButton>(app.window, "findNext");
        auto* previous = Child<QPushButton>(app.window, "findPrevious");
        // The line, counted from 0, on which the selection starts; the editor gives -1 when
        // nothing is selected.
        auto line = [&] {
            int lineFrom, indexFrom, lineTo, indexTo;
            app.Editor()->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
            return lineFrom;
        };
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(Selected(app), Q("Abc"));
        QCOMPARE(line(), 0);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(line(), 1);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(Selected(app), Q("ABC"));
        QTest::mouseClick(next, Qt::LeftButton); // round to the top
        QCOMPARE(line(), 0);
        QTest::mouseClick(previous, Qt::LeftButton); // round to the bottom
        QCOMPARE(line(), 2);
        QTest::keyClick(Child<QLineEdit>(app.window, "findText"), Qt::Key_Return,
                        Qt::ShiftModifier);
        QCOMPARE(line(), 1);

        ClickCheckBox(Child<QCheckBox>(app.window, "findMatchCase"));
        QTest::keyClick(Child<QLineEdit>(app.window, "findText"), Qt::Key_Return);
        QCOMPARE(Selected(app), Q("abc"));
        QCOMPARE(line(), 1); // the only exact match, found again after going round

        SetFindText(app, Q("なし"));
        QTest::keyClick(Child<QLineEdit>(app.window, "findText"), Qt::Key_Return);
        QCOMPARE(line(), 3);
        QCOMPARE(Selected(app), Q("なし"));

        // Begins like the selected なし but is nowhere in the text, so a search that settled for
        // part of the word would show up here.
        SetFindText(app, Q("ない"));
        auto* bar = Child<app::FindBar>(app.window, "findBar");
        QVERIFY(!bar->FindNext());
        QCOMPARE(Selected(app), Q("なし")); // the selection stays where it was
        // Neither filling the view nor searching it has marked the list as changed.
        QVERIFY(!app.Modified());
    }

    void findsTheLastLineOfAHugeListQuickly()
    {
        AppUnderTest app;
        std::vector<std::string> lines;
        lines.reserve(2'000'000);
        for (int i = 0; i < 2'000'000; ++i)
            lines.push_back("C:\\folder\\sub\\file" + std::to_string(i) + ".txt");
        // Replaces file1999999.txt on the last line, index 1,999,999, so the text searched for
        // stands at the far end of the list. Document lines are CP932 bytes, hence Sjis.
        lines.back() = Sjis("C:\\最後\\見つける.txt");
        app.Document().SetLines(lines);
        lines.clear();
        app.window.findChild<QAction*>("findAction")->trigger();
        SetFindText(app, Q("見つける"));
        QElapsedTimer timer;
        // Started after the typing, so that FindNext alone is timed.
        timer.start();
        QVERIFY(Child<app::FindBar>(app.window, "findBar")->FindNext());
        const qint64 elapsed = timer.elapsed();
        qInfo("first match on line 2,000,000: %lld ms", static_cast<long long>(elapsed));
        int lineFrom, indexFrom, lineTo, indexTo;
        app.Editor()->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        QCOMPARE(lineFrom, 1'999'999);
        QVERIFY2(elapsed < 1500, "finding in a huge list is slow");

        // Letters with a case take the slower search that folds case.
        app.Editor()->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0);
        // The capital TXT matches the line's "txt" only when case is folded. The caret was put
        // back to position 0 just before, so this search too has the whole list to cross.
        SetFindText(app, Q("最後\\見つける.TXT"));
        timer.restart();
        QVERIFY(Child<app::FindBar>(app.window, "findBar")->FindNext());
        const qint64 folding = timer.elapsed();
        qInfo("the same, folding case: %lld ms", static_cast<long long>(folding));
        app.Editor()->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        QCOMPARE(lineFrom, 1'999'999);
        QVERIFY2(folding < 1500, "finding without case in a huge list is slow");

        // Backwards from the end, case folded: the line before the last.
        SetFindText(app, Q("FILE1999998.TXT"));
        QVERIFY(Child<app::FindBar>(app.window, "findBar")->FindPrevious());
        app.Editor()->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        QCOMPARE(lineFrom, 1'999'998);
        QCOMPARE(app.Editor()->selectedText(), Q("file1999998.txt"));
    }

    void settingsStayOutOfTheUsersOwn()
    {
        // "qttest" is part of the folder name PrepareTests gives the settings. Were it missing,
        // each new AppUnderTest could be clearing the user's real settings.
        QVERIFY(QSettings(Q("Quillrow"), Q("Quillrow")).fileName().contains(Q("qttest")));
    }

    void textViewStartsWithAFixedPitchFontAndEightColumnTabs()
    {
        AppUnderTest app;
        QCOMPARE(app.View()->font().family(), app::DefaultListFont().family());
        QCOMPARE(app.Editor()->tabWidth(), 8);
        // IPAGothic counts as dual-width, so fixedPitch() says no; it is the font shown.
        if (QFontDatabase::families().contains(Q("IPAGothic")))
            QCOMPARE(QFontInfo(app.View()->font()).family(), Q("IPAGothic"));
        else
            QVERIFY(QFontInfo(app.View()->font()).fixedPitch());
    }

    // The font dialog starts on the font's own style, not on the family's
    // first one ("Oblique" for DejaVu Sans Mono).
    void fontDialogStartsOnTheRegularStyle()
    {
        if (!QFontDatabase::families().contains(Q("DejaVu Sans Mono")))
            QSKIP("DejaVu Sans Mono is not installed");
        QFontDialog dialog;
        // The dialog is never shown; the checks below read back which font it settled on after
        // being given the start font.
        dialog.setCurrentFont(app::FontDialogStart(QFont(Q("DejaVu Sans Mono"), 10)));
        QCOMPARE(dialog.currentFont().family(), Q("DejaVu Sans Mono"));
        QCOMPARE(dialog.currentFont().style(), QFont::StyleNormal);
        QCOMPARE(dialog.currentFont().weight(), QFont::Normal);
    }

    // A horizontal scroll bar only while a line is wider than the view: a
    // list of short lines after one of long lines shows none.
    void horizontalScrollBarOnlyForLongLines()
    {
        AppUnderTest app;
        // A fixed width makes the long line long enough: 400 characters overrun 900 pixels once
        // each is wider than 2.25 pixels.
        app.window.resize(900, 600);
        QScrollBar* bar = app.Editor()->horizontalScrollBar();
        // Paints at once, lets the queued events run, then does both again, so that whatever the
        // first round set off is painted too.
        const auto settle = [&app] {
            app.Editor()->viewport()->repaint();
            QCoreApplication::processEvents();
            app.Editor()->viewport()->repaint();
            QCoreApplication::processEvents();
        };
        app.View()->SetPlainText(QString(400, QLatin1Char('x')) + Q("\n"));
        settle();
        // QTRY_VERIFY keeps the event loop running and asks again until the bar shows or its time
        // is up.
        QTRY_VERIFY(bar->isVisible());
        // The same view is filled again, so the width reached by the long line has to be given up
        // for the bar to go.
        app.View()->SetPlainText(Q("short\nlines\n"));
        settle();
        QTRY_VERIFY(!bar->isVisible());
    }

    void chosenFontIsUsedAndRemembered()
    {
        QFont chosen = app::DefaultListFont();
        chosen.setPointSize(23);
        {
            // The block ends this program before the next one starts, so the font can only come
            // back through the settings.
            AppUnderTest app;
            app.dialogs.font = std::nullopt; // cancelled: nothing changes
            app.Action("FontMenu")->trigger();
            // One recorded call shows that the dialog did open, and that the unchanged size is due
            // to the cancelling.
            QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Font).size(), 1);
            QCOMPARE(app.View()->font().pointSize(), app::DefaultListFont().pointSize());
            app.dialogs.font = chosen;
            app.Action("FontMenu")->trigger();
            QCOMPARE(app.View()->font().pointSize(), 23);
            QCOMPARE(app.Action("FontMenu")->text(), Q("フォント..."));
        }
        // True keeps the settings. With the default they would be cleared first and the view would
        // start in the default font.
        AppUnderTest next(true);
        QCOMPARE(next.View()->font().pointSize(), 23);
        QCOMPARE(next.View()->font().family(), chosen.family());
    }

    void windowPlaceAndFolderAreRememberedAndAnArgumentWins()
    {
        TempTree tree;
        tree.Folder("last");
        tree.Folder("named");
        QRect placed;
        {
            AppUnderTest app;
            QVERIFY(app.window.SetStartFolder(tree / "last"));
            app.window.setGeometry(40, 50, 900, 640);
            // Lets pending resize and move events through, so that the geometry read next is the
            // one in force when the window closes.
            QCoreApplication::processEvents();
            placed = app.window.geometry();
            QVERIFY(app.window.close());
        }
        {
            AppUnderTest app(true);
            QCOMPARE(Child<app::FolderTree>(app.window, "DirectoryListBox1")->Folder(),
                     tree / "last");
            // Only the size is compared, not the position set above.
            QCOMPARE(app.window.size(), placed.size());
        }
        // Starts with "last" still remembered, so ending up in "named" shows that OpenFolder wins
        // over the settings.
        AppUnderTest app(true);
        QVERIFY(app.window.OpenFolder(QString::fromStdString(tree / "named")));
        QCOMPARE(Child<app::FolderTree>(app.window, "DirectoryListBox1")->Folder(), tree / "named");
    }

    void aRememberedFolderThatIsGoneFallsBackToTheCurrentFolder()
    {
        {
            // Made before the app and so destroyed after it: the folder exists until the window
            // has closed, then goes with the block, and the next start remembers a path that is no
            // longer there.
            TempTree tree;
            tree.Folder("gone");
            AppUnderTest app;
            QVERIFY(app.window.SetStartFolder(tree / "gone"));
            QVERIFY(app.window.close());
        }
        AppUnderTest app(true);
        // The fallback is the folder the test process itself runs in.
        QCOMPARE(Child<app::FolderTree>(app.window, "DirectoryListBox1")->Folder(),
                 platform::CurrentFolder());
    }
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
