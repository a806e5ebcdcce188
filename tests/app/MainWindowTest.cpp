// The main window driven as a person would: pick a folder, list it, answer
// the questions, untick folders, save, close, drop files.

#include "AppFixture.h"
#include "app/UiTexts.h"
#include "app/widgets/FolderTree.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/FolderSelectionDialog.h"
#include "support/FaultMount.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillrow;
using namespace quillrow::testing;

namespace {

// saveWritesTheDataFormats writes this time out by hand as 2024-01-02T03:04:06+00:00 and as
// 1704164646, which is 1704067200 for the start of 2024 plus 86400 for a day plus 11046 for
// 03:04:06. A change here has to be made there too.
const std::time_t kTime1 = Utc(2024, 1, 2, 3, 4, 6);
// Differs from kTime1 in date and clock time alike, so a list line that carried another file's
// time would fail the comparison.
const std::time_t kTime2 = Utc(2023, 12, 31, 23, 59, 58);

// What a test expects of one file on disk. The size column is taken from content.size(), so there
// is no separate size that could disagree with the bytes written.
struct Entry {
    std::string content;
    std::time_t time;
};

// The file lines of one folder with the default options, in the order the
// file system gives the names.
std::vector<std::string> FileLines(const std::string& folder,
                                   const std::map<std::string, Entry>& files)
{
    // The map sorts by name, the list does not, so the order comes from reading the folder and the
    // map only supplies time and size. For a.txt with "12345" the line is a tab, the name, a tab,
    // the date, a tab and 5.
    std::vector<std::string> lines;
    for (const auto& name : ReaddirOrder(folder)) {
        // A name without an entry in the map adds no line. That keeps subfolders out, and also
        // files a test writes into the tree later: closeQuestion saves list.txt into the root and
        // still compares with Expected().
        const auto file = files.find(name);
        if (file != files.end())
            lines.push_back("\t" + Sjis(name.c_str()) + "\t" + DateText(file->second.time) + "\t" +
                            std::to_string(file->second.content.size()));
    }
    return lines;
}

// Extends lines in place. The two arguments must be different vectors, since inserting a vector's
// own range into itself is undefined.
void Append(std::vector<std::string>& lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// root: a.txt, b.exe; sub/c.txt; sub/deeper/d.txt; other/ (empty)
struct SmallTree {
    // The counts in the tests rest on this tree: 2 + 1 + 1 = 4 files, and sub, sub/deeper and
    // other = 3 folders. b.exe is also the root's one match in extensionFilter, so a new file or
    // folder here changes several tests.
    TempTree tree;
    std::map<std::string, Entry> root{{"a.txt", {"12345", kTime1}}, {"b.exe", {"xyz", kTime2}}};
    // An empty file on purpose for the size column: it must be listed with 0, not left out or left
    // blank.
    std::map<std::string, Entry> sub{{"c.txt", {"", kTime1}}};
    std::map<std::string, Entry> deeper{{"d.txt", {"1234567890", kTime2}}};

    // Creating sub/c.txt and sub/deeper/d.txt brings their folders along; other holds no file and
    // so has to be made by itself.
    SmallTree()
    {
        for (const auto& [name, e] : root)
            tree.File(name, e.content, e.time);
        for (const auto& [name, e] : sub)
            tree.File("sub/" + name, e.content, e.time);
        for (const auto& [name, e] : deeper)
            tree.File("sub/deeper/" + name, e.content, e.time);
        tree.Folder("other");
    }

    // Builds the complete list the window should show: seven lines, namely the header, two root
    // files, sub, c.txt, sub/deeper and d.txt. The folder other has no file and gets no line,
    // though it is counted in the folder count. With false, the result is what a run with no
    // subfolder ticked gives. The folders are read at the time of the call.
    std::vector<std::string> Expected(bool withSubfolders = true) const
    {
        std::vector<std::string> lines{Header(tree.Root())};
        Append(lines, FileLines(tree.Root(), root));
        if (withSubfolders) {
            lines.push_back(tree / "sub");
            Append(lines, FileLines(tree / "sub", sub));
            lines.push_back(tree / "sub/deeper");
            Append(lines, FileLines(tree / "sub/deeper", deeper));
        }
        return lines;
    }
};

// The caller owns the returned object; Drop puts it into a unique_ptr. The paths become file URLs,
// the form in which file managers hand over dropped files.
QMimeData* UrlData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const auto& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A drop as the window system delivers it: enter, then drop.
void Drop(QWidget* target, const QStringList& paths)
{
    // Both events below keep a bare pointer to this data and do not take it over, so it has to
    // live until the drop was delivered.
    std::unique_ptr<QMimeData> data(UrlData(paths));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Inside a helper a failed QVERIFY returns from the helper alone: the test is marked as
    // failed, no drop is sent, and the calling test goes on with its next line.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    // The list command runs once the drop is finished.
    QCoreApplication::processEvents();
}

// The file names an HTML index carries: its "qr-names" block, base64 in
// comments, zlib-compressed when its element says so.
std::string HtmlIndexNames(const std::string& page)
{
    // A page without the block gives an empty string, which no test expects, so a missing block
    // shows up as a failed comparison.
    const std::size_t element = page.find("id=\"qr-names\"");
    if (element == std::string::npos)
        return {};
    QByteArray bytes;
    const std::size_t end = page.find("</div>", element);
    // Walks from comment to comment up to the end of the block. When no further comment exists,
    // find returns npos, the largest value there is, and the condition ends the loop.
    for (std::size_t at = page.find("<!--", element); at < end; at = page.find("<!--", at)) {
        // Steps over the four characters of the opening mark. The base64 text starts here, and the
        // next search cannot find the same comment again.
        at += 4;
        const std::size_t to = page.find("-->", at);
        // Every comment is decoded by itself and the bytes are joined afterwards, so each has to
        // hold complete base64. Unpacking has to wait until the loop is done, because the
        // compressed stream runs across the comments.
        bytes += QByteArray::fromBase64(QByteArray::fromStdString(page.substr(at, to - at)));
    }
    const std::string_view zlib = "data-packing=\"zlib\"";
    if (page.compare(page.find("data-packing=", element), zlib.size(), zlib) == 0) {
        // qUncompress wants the length first (big-endian); an upper bound will do.
        bytes.prepend(QByteArray("\x00\x10\x00\x00", 4));
        // The four bytes put in front read as 0x00100000, that is 1,048,576 bytes. A plain zlib
        // stream does not carry this length, and without it qUncompress would take the stream's
        // own first four bytes for one.
        bytes = qUncompress(bytes);
    }
    return bytes.toStdString();
}

// Folders of one file each under R, seen through a file system that takes
// 200 ms a request, as a slow network share would.
struct SlowTree {
    // The mount is made from MakeSource's result, so the folders are on disk before the slow file
    // system shows them. The number of folders sets how long a walk takes: one request for each of
    // 4 folders already waits 4 x 200 = 800 ms, past the 600 ms at which the tests step in.
    explicit SlowTree(int folders)
        : mount(MakeSource(tree, folders), tree / "mnt", std::chrono::milliseconds(200))
    {
    }
    // The path leads through the mount. The same folder under src would answer at full speed, and
    // the tests would find no census to interrupt.
    std::string Root() const { return tree / "mnt/R"; }
    // Static, and given the tree as an argument, because it runs while the object is still being
    // built. It returns src, the folder to be mounted, so src/R appears as mnt/R.
    static std::string MakeSource(TempTree& tree, int folders)
    {
        for (int i = 0; i < folders; ++i)
            tree.File("src/R/d" + std::to_string(i) + "/f.txt", "x");
        return tree / "src";
    }

    // Has to stay declared before mount. Members are built in this order, and MakeSource fills the
    // tree while mount is being initialised; in the reverse order of destruction the mount goes
    // before the folder it sits in.
    TempTree tree;
    FaultMount mount;
};

} // namespace

// QtTest runs the private slots as tests, with the rows of a matching _data slot where there is
// one. A test makes its own AppUnderTest, so windows and options do not carry over. The dialogs
// object stands in for the user: scripts are keyed by window name and run when that window opens,
// answers and files are used up in order, and calls records what was asked. Tests that run the
// program twice clear it in between.
class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PrepareTests(); }

    void startsAsTheProgramStarts()
    {
        AppUnderTest app;
        QCOMPARE(app.window.windowTitle(), Q("Quillrow"));
        // The size is that of the central widget, so the menu bar and the window frame, which vary
        // with the desktop, do not enter into it.
        QCOMPARE(app.window.centralWidget()->size(), QSize(442, 269));
        // Resizable and maximisable, never smaller than at the start, and
        // centred with its own size.
        QCOMPARE(app.window.centralWidget()->minimumSize(), QSize(442, 269));
        QVERIFY(app.window.windowFlags() & Qt::WindowMaximizeButtonHint);
        const QPoint centre = app.window.screen()->availableGeometry().center();
        // The distance is dx + dy, so 4 leaves room for the pixels lost when odd sizes are halved.
        // The frame is measured, not the content, because the title bar counts towards what the
        // user sees as centred.
        QVERIFY((app.window.frameGeometry().center() - centre).manhattanLength() <= 4);
        // The view has to grow with the window. From 442 x 269 to 900 x 700 it must end up wider
        // than 600 and higher than 500, which a view of fixed size could not. The events are
        // processed first so that the layout has been applied.
        app.window.resize(900, 700);
        QCoreApplication::processEvents();
        QVERIFY(app.View()->width() > 600 && app.View()->height() > 500);
        QCOMPARE(Child<app::FolderTree>(app.window, "DirectoryListBox1")->toolTip(),
                 Q("ﾃﾞｨﾚｸﾄﾘを指定する場合は必ずﾀﾞﾌﾞﾙｸﾘｯｸして指定して下さい。  "));
        QCOMPARE(app.View()->toolTip(), Q("ﾄﾞﾗｯｸﾞしたﾌｧｲﾙ（ﾌｫﾙﾀﾞ）の位置から検索します。"));
        QCOMPARE(Child<QPushButton>(app.window, "btnGo")->text(), Q("☆ 作成実行 ☆"));
        QVERIFY(Child<QPushButton>(app.window, "btnGo")->font().bold());
        QVERIFY(Child<QLabel>(app.window, "Label4")->font().bold());
        QCOMPARE(app.FileCount(), Q("0"));
        QCOMPARE(app.FolderCount(), Q("0"));
        QCOMPARE(app.View()->PlainText(), QString());
        QVERIFY(app.window.acceptDrops());
        QCOMPARE(Child<app::FolderTree>(app.window, "DirectoryListBox1")->Folder(),
                 platform::CurrentFolder());
        QCOMPARE(Child<app::VolumeComboBox>(app.window, "DriveComboBox1")->itemText(0), Q("/"));
        // The filter string alternates caption and pattern between the bars.
        // saveWritesCodePage932WithCrLf repeats the same string for the dialog actually shown, so
        // both change together.
        QCOMPARE(app::MainWindow::ListSaveDialogSpec().Filter,
                 Q("ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|CSV (*.csv)|*.csv|JSON Lines (*.jsonl)|*.jsonl|HTML "
                   "(*.html)|*.html|すべてのﾌｧｲﾙ|*.*"));
        QCOMPARE(app::MainWindow::ListSaveDialogSpec().DefaultExtension, Q("txt"));
        // Any file loads, under the name as typed.
        QCOMPARE(app::QtNameFilters(app::MainWindow::TextOpenDialogSpec().Filter),
                 (QStringList{Q("テキスト (*.txt)"), Q("すべてのファイル (*)")}));
        // A default extension here would turn a typed README into README.txt, and files without an
        // extension could not be loaded.
        QCOMPARE(app::MainWindow::TextOpenDialogSpec().DefaultExtension, QString());
    }

    void menuCaptionsAndShortcuts_data()
    {
        // An empty menu column means that the action sits on the menu bar itself, as About1 does.
        // An empty shortcut means the action has none, and a shortcut added later would fail the
        // row.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("Save1") << "Save1" << Q("ﾌｧｲﾙ(&F)") << Q("保存(&S)") << "Ctrl+S";
        QTest::newRow("Compare1") << "Compare1" << Q("ﾌｧｲﾙ(&F)") << Q("比較…") << "";
        // The caption opens with a full-width parenthesis and closes with an ASCII one. Captions
        // are compared character by character, so the two must not be evened out here alone.
        QTest::newRow("X1") << "X1" << Q("ﾌｧｲﾙ(&F)") << Q("終了（&X)") << "";
        QTest::newRow("N2") << "N2" << Q("PDF出力(&P)") << Q("ﾃｷｽﾄ読込＆出力") << "Ctrl+L";
        QTest::newRow("N3") << "N3" << Q("PDF出力(&P)") << Q("出力のみ") << "Ctrl+N";
        QTest::newRow("N4") << "N4" << Q("ｵﾌﾟｼｮﾝ(&O)") << Q("出力順序指定") << "Ctrl+A";
        QTest::newRow("N5") << "N5" << Q("ｵﾌﾟｼｮﾝ(&O)") << Q("区切り文字指定") << "Ctrl+B";
        QTest::newRow("N6") << "N6" << Q("ｵﾌﾟｼｮﾝ(&O)") << Q("出力項目指定") << "Ctrl+C";
        QTest::newRow("PDF2") << "PDF2" << Q("ｵﾌﾟｼｮﾝ(&O)") << Q("PDF機能") << "Ctrl+P";
        QTest::newRow("N7") << "N7" << Q("ｵﾌﾟｼｮﾝ(&O)") << Q("拡張子指定") << "Ctrl+K";
        QTest::newRow("About1") << "About1" << QString() << Q("ﾊﾞｰｼﾞｮﾝ情報(&V)") << "";
    }

    void menuCaptionsAndShortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        AppUnderTest app;
        auto* action = app.window.findChild<QAction*>(name);
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut().toString(), shortcut);
        if (menu.isEmpty()) {
            QVERIFY(app.window.menuBar()->actions().contains(action));
        } else {
            // Looks through the menus on the bar for the one holding the action. The null test is
            // needed because About1 is an entry of the bar without a menu. When no menu holds the
            // action, owner stays null and the check below fails before its title is read.
            QMenu* owner = nullptr;
            for (QAction* top : app.window.menuBar()->actions())
                if (top->menu() != nullptr && top->menu()->actions().contains(action))
                    owner = top->menu();
            QVERIFY(owner != nullptr);
            QCOMPARE(owner->title(), menu);
        }
    }

    // The menu's keys reach their commands from the text view too, before
    // the view's own keys (Ctrl+K, Ctrl+L ...); the editing keys Ctrl+A and
    // Ctrl+C reach the menu everywhere but in the view.
    void shortcutsReachTheMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inView");
        // The page is the tab the options window must open at, one for each menu command: order 0,
        // separator 1, items 2, PDF 3, extensions 4. Ctrl+B belongs to N5, for example, and so
        // leads to page 1.
        QTest::addColumn<int>("page");
        QTest::newRow("Ctrl+B in the view") << int(Qt::Key_B) << true << 1;
        QTest::newRow("Ctrl+P in the view") << int(Qt::Key_P) << true << 3;
        QTest::newRow("Ctrl+K in the view") << int(Qt::Key_K) << true << 4;
        QTest::newRow("Ctrl+A in the tree") << int(Qt::Key_A) << false << 0;
        QTest::newRow("Ctrl+C in the tree") << int(Qt::Key_C) << false << 2;
    }

    void shortcutsReachTheMenu()
    {
        QFETCH(int, key);
        QFETCH(bool, inView);
        QFETCH(int, page);
        AppUnderTest app;
        // Qt delivers a window's shortcuts only while that window is active, so without the wait
        // the key press could come too early and reach no menu command.
        QApplication::setActiveWindow(&app.window);
        QVERIFY(QTest::qWaitForWindowActive(&app.window));
        app.View()->SetPlainText(Q("first line\nsecond line\n"));
        // The cast gives both branches a common pointer type; the text view and the tree are
        // different widget classes.
        QWidget* target = inView ? static_cast<QWidget*>(app.View())
                                 : Child<app::FolderTree>(app.window, "DirectoryListBox1");
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
        // Exactly one options window: a key that reached no command would leave this list empty,
        // and one handled twice would give two entries.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Modal), QStringList{Q("frmOption")});
        QCOMPARE(Child<QTabWidget>(app.options, "PageControl1")->currentIndex(), page);
        // The view must not have acted on the key as well. Its own command for the key could
        // change the text and still let the menu command run.
        QCOMPARE(app.View()->PlainText(), Q("first line\nsecond line\n"));
    }

    // In the text view the editing keys edit: select all, copy, cut, paste, undo.
    void editingKeysWinInTheTextView()
    {
        AppUnderTest app;
        QApplication::setActiveWindow(&app.window);
        QVERIFY(QTest::qWaitForWindowActive(&app.window));
        app.View()->SetPlainText(Q("一行目\nline two\n"));
        app.View()->setFocus();
        QTest::keyClick(app.Editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(app.Editor(), Qt::Key_C, Qt::ControlModifier);
        // Checked before the cut, which puts the same text on the clipboard again and would hide a
        // copy that did nothing.
        QCOMPARE(QApplication::clipboard()->text(), Q("一行目\nline two\n"));
        QTest::keyClick(app.Editor(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(app.View()->PlainText(), QString());
        QVERIFY(app.Modified());
        // Two pastes, so that the single undo below tells the steps apart: it must take back the
        // second paste and leave the first.
        QTest::keyClick(app.Editor(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(app.Editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(app.View()->PlainText(), Q("一行目\nline two\n一行目\nline two\n"));
        QTest::keyClick(app.Editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(app.View()->PlainText(), Q("一行目\nline two\n"));
        // Ctrl+A and Ctrl+C are also the shortcuts of N4 and N6. Had either reached the menu, an
        // options window would be recorded here.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Modal), QStringList());
    }

    // The reference run with default options and no interruption. Other tests compare with the
    // same Expected() list and the same counts, so when many tests fail together this is the one
    // to look at first.
    void listsAFolderCompletely()
    {
        SmallTree small;
        AppUnderTest app;
        FinalProgress progress;
        // Form2 is the progress window and Form3 the folder selection. The recorder keeps what the
        // progress window showed, because the window no longer exists once List returns.
        app.dialogs.scripts[Q("Form2")] = progress.Recorder();
        app.List(small.tree.Root());

        const auto questions = app.dialogs.calls;
        QCOMPARE(questions.front().kind, DialogCall::Kind::Question);
        QCOMPARE(questions.front().text,
                 QString::fromStdString(small.tree.Root()) + Q("\rのﾃﾞｨﾚｸﾄﾘﾘｽﾄを作成しますか？"));
        QCOMPARE(questions.front().icon, QMessageBox::Information);
        QCOMPARE(questions.front().buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // The windows are recorded as they open, so this also fixes their order: progress first,
        // then the selection.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Modal), (QStringList{Q("Form2"), Q("Form3")}));

        QCOMPARE(app.Lines(), small.Expected());
        QCOMPARE(app.FileCount(), Q("4"));
        // Counts the folders found below the start folder, not those with a line: other is empty
        // and missing from the list, but it makes the third.
        QCOMPARE(app.FolderCount(), Q("3"));
        QVERIFY(app.Modified());
        QCOMPARE(progress.status, Q("ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成完了"));
        QCOMPARE(progress.panel, Q("☆！！Congratulations！！☆"));
        QCOMPARE(progress.button, Q("完了(&E)"));
        QVERIFY(!progress.labelsVisible);
        // The census text has to be the very first status. The three checks that follow ask only
        // that the texts were shown, not in which order.
        QCOMPARE(progress.statuses.first(), Q("対象のﾌｫﾙﾀﾞ数を取得しています...."));
        QVERIFY(progress.statuses.contains(Q("ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成中....")));
        QVERIFY(progress.statuses.contains(Q("現在上記のﾌｫﾙﾀﾞ内を検索しています...")));
        QVERIFY(progress.statuses.contains(Q("ﾃﾞｨﾚｸﾄﾘﾘｽﾄ出力中....")));
        // Line by line: the bar ends at the last of lines - 1.
        QCOMPARE(progress.maximum, int(small.Expected().size()) - 1);
        QCOMPARE(progress.position, progress.maximum);
        // The progress window is gone; the main window takes input again.
        QVERIFY(app.window.findChild<app::ListingProgressDialog*>() == nullptr);
        // A modal window left behind would go on blocking input to the main window even though the
        // run is over.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The census lets no input through, but while it waits on a slow file
    // system (every request 200 ms) the window may be closed: the run stops
    // without a question and the window is gone within a second.
    void closingDuringASlowCensusStopsTheRun()
    {
        // Declared before the application, so it is destroyed after it: the mount stays up as long
        // as a window could still read from it.
        const SlowTree slow(8);
        // Where the slow file system cannot be set up, the reason is given and the test is
        // skipped, not failed. QSKIP leaves the test function at once.
        if (!slow.mount.WhyNot().empty())
            QSKIP(slow.mount.WhyNot().c_str());
        AppUnderTest app;
        QElapsedTimer sinceClose;
        // Stays -1 if the job never reports its end. The check for answered >= 0 then fails, where
        // a start value of 0 would pass for a very quick answer.
        qint64 answered = -1;
        app.dialogs.scripts[Q("Form2")] = [&](QDialog& window) {
            auto& form = static_cast<app::ListingProgressDialog&>(window);
            QObject::connect(&form, &app::ListingProgressDialog::JobFinished, &form,
                             [&] { answered = sinceClose.elapsed(); });
            // 600 ms leaves time for the census to begin and falls well inside its wait. The form
            // is the timer's context object, so the timer does nothing if the form is gone by
            // then.
            QTimer::singleShot(600, &form, [&] {
                sinceClose.start();
                // The event goes to the native window handle, the way a click on the title bar's
                // close button arrives, and not through a direct call of close(). postEvent takes
                // ownership, so the event has to come from new.
                QCoreApplication::postEvent(form.windowHandle(), new QCloseEvent);
            });
            // Should the close go unheard, the window is closed after its run.
            QTimer::singleShot(2000, &form, [&form] { ScriptedDialogs::CloseWhenFinished(form); });
        };
        app.List(slow.Root());

        // The timer is valid only once it was started, which proves that the close was sent.
        // Without this a run that ended before 600 ms would look like a missing answer.
        QVERIFY(sinceClose.isValid());
        QVERIFY2(answered >= 0 && answered < 1000, QByteArray::number(answered));
        QVERIFY(app.window.findChild<app::ListingProgressDialog*>() == nullptr);
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Question).size(), 1); // the list question
        // The run was stopped during the census, before any line was made, so the view has to be
        // as empty as at the start.
        QVERIFY(app.Lines().empty());
    }

    // A press of the stop button while the slow census waits is held, not
    // lost: it is noticed after the census, with the question.
    void stopPressedDuringASlowCensusIsNoticedAfterIt()
    {
        const SlowTree slow(4);
        if (!slow.mount.WhyNot().empty())
            QSKIP(slow.mount.WhyNot().c_str());
        AppUnderTest app;
        FinalProgress progress;
        QString statusWhenPressed;
        app.dialogs.scripts[Q("Form2")] = [&](QDialog& window) {
            auto& form = static_cast<app::ListingProgressDialog&>(window);
            // A window name has room for one script, so the recorder is called from inside this
            // one. It has to be hooked up before the press to catch the statuses that follow.
            progress.Recorder()(window);
            QTimer::singleShot(600, &form, [&] {
                // Read before the click, to prove below that the press really fell into the census
                // and not into a later stage.
                statusWhenPressed = form.StatusText();
                QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
            });
        };
        // The first OK answers the question whether to list the folder, the second the question
        // whether to stop.
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::Ok};
        app.List(slow.Root());

        QCOMPARE(statusWhenPressed, Q("対象のﾌｫﾙﾀﾞ数を取得しています...."));
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Question).size(), 2);
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Question).back(), Q("処理を中止しますか？"));
        // The held press does not end the census early: the selection window still opens as in a
        // normal run, and the run is reported as incomplete in the end.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Modal), (QStringList{Q("Form2"), Q("Form3")}));
        QCOMPARE(progress.status, Q("未完成のまま終了"));
    }

    void cancelToTheListQuestionChangesNothing()
    {
        SmallTree small;
        AppUnderTest app;
        app.List(small.tree.Root());
        const auto before = app.Lines();
        // The finished run left the mark set. With it cleared, a mark found at the end could only
        // come from the cancelled run.
        app.Document().SetModified(false);
        app.dialogs.Clear();
        app.dialogs.answers = {QMessageBox::Cancel};
        // A number this tree cannot give, as it has 4 files. A label that was counted anew or set
        // back to 0 would differ from 77.
        Child<QLabel>(app.window, "Label3")->setText(Q("77"));
        QTest::mouseClick(Child<QPushButton>(app.window, "btnGo"), Qt::LeftButton);
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Modal), QStringList());
        QCOMPARE(app.Lines(), before);
        QCOMPARE(app.FileCount(), Q("77"));
        QVERIFY(!app.Modified());
    }

    // The stop button pressed at once is noticed at the first check point of
    // the walk: OK stops with an empty view and the old counts.
    void stopAnsweredOk()
    {
        SmallTree small;
        AppUnderTest app;
        // 12 and 34 stand for the counts of an earlier run. This tree would give 4 and 3, so a
        // stopped run that wrote its own counts would be noticed.
        Child<QLabel>(app.window, "Label3")->setText(Q("12"));
        Child<QLabel>(app.window, "Label4")->setText(Q("34"));
        FinalProgress progress;
        app.dialogs.scripts[Q("Form2")] = progress.Recorder(true);
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::Ok};
        // The question comes at the first check point: after the first file
        // line of the start folder, whose name the progress window shows.
        QString fileShown;
        // Runs at each question. At the first, whether to list the folder, no progress window is
        // open yet and fileShown stays empty; the value compared below therefore comes from the
        // stop question. The form is looked up among the top-level windows because the test holds
        // no pointer to it.
        app.dialogs.onQuestion = [&fileShown](const QString&) {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<app::ListingProgressDialog*>(window))
                    fileShown = Child<QLabel>(*form, "lbFile")->text();
        };
        app.List(small.tree.Root());

        // The first name in folder order that is a file of the root. Subfolders can come before
        // it, and the lookup in the map passes over them. Later matches are ignored because
        // firstFile is no longer empty.
        std::string firstFile;
        for (const auto& name : ReaddirOrder(small.tree.Root()))
            if (firstFile.empty() && small.root.count(name) != 0)
                firstFile = name;
        QCOMPARE(fileShown, QString::fromStdString(firstFile));
        const auto questions = app.dialogs.Texts(DialogCall::Kind::Question);
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions[1], Q("処理を中止しますか？"));
        QCOMPARE(app.dialogs.calls.back().icon, QMessageBox::Information);
        QCOMPARE(app.Lines(), std::vector<std::string>());
        QCOMPARE(app.FileCount(), Q("12"));
        QCOMPARE(app.FolderCount(), Q("34"));
        QVERIFY(!app.Modified());
        QCOMPARE(progress.status, Q("未完成のまま終了"));
        QCOMPARE(progress.panel, Q("☆Mission Incomplete☆"));
        QCOMPARE(progress.button, Q("完了(&E)"));
    }

    // After Cancel the list has to equal that of an undisturbed run: no line lost or doubled at
    // the point where the question was asked.
    void stopAnsweredCancelGoesOn()
    {
        SmallTree small;
        AppUnderTest app;
        FinalProgress progress;
        app.dialogs.scripts[Q("Form2")] = progress.Recorder(true);
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::Cancel};
        app.List(small.tree.Root());
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Question).size(), 2);
        QCOMPARE(app.Lines(), small.Expected());
        QCOMPARE(app.FileCount(), Q("4"));
        QCOMPARE(progress.panel, Q("☆！！Congratulations！！☆"));
    }

    // A new run, or a drop, over a modified view asks first, as closing does:
    // Cancel keeps everything, Yes saves before the run, No runs at once.
    void newRunOverAModifiedViewAsksFirst()
    {
        SmallTree small;
        AppUnderTest app;
        app.View()->SetPlainText(Q("typed by hand\n"));
        app.Document().SetModified(true);
        // The answers are used in order: OK to listing the folder, then Cancel to saving the text.
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::Cancel};
        app.List(small.tree.Root());
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Question).last(),
                 Q("作成したディレクトリリストは変更されています。\r保存しますか？"));
        // No progress window was opened, so the question about the text comes before any work is
        // done and before the view is touched.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Modal), QStringList());
        QCOMPARE(app.Lines(), std::vector<std::string>{"typed by hand"});
        QVERIFY(app.Modified());

        // Yes with a cancelled save dialog: still nothing lost.
        app.dialogs.Clear();
        // No file is queued, so the save dialog comes back as cancelled. The run then has to be
        // given up, although the question itself was answered with Yes.
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::Yes};
        app.List(small.tree.Root());
        QCOMPARE(app.Lines(), std::vector<std::string>{"typed by hand"});

        const std::string saved = small.tree / "saved.txt";
        app.dialogs.Clear();
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::Yes};
        app.dialogs.files = {QString::fromStdString(saved)};
        app.List(small.tree.Root());
        // The file holds the old text while the view below already holds the new list, which shows
        // that saving came before the view was cleared. The line end is CR LF, as in every list
        // saved in the Shift-JIS mode.
        QCOMPARE(ReadBytes(saved), std::string("typed by hand\r\n"));
        QCOMPARE(app.Lines().front(), Header(small.tree.Root()));

        app.dialogs.Clear();
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::No};
        // The run just before replaced the text, so the view is filled and marked again to make
        // the question appear a third time.
        app.View()->SetPlainText(Q("edited again\n"));
        app.Document().SetModified(true);
        app.List(small.tree.Root());
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Save), QStringList());
        QCOMPARE(app.Lines().front(), Header(small.tree.Root()));
    }

    void emptyFolderListsNothing()
    {
        TempTree tree;
        AppUnderTest app;
        app.View()->SetPlainText(Q("old list\nline\n"));
        // Marked as modified so that the run has to ask first; No lets it go on without saving.
        // The old text is there to show that the view is cleared even when nothing can be listed.
        app.Document().SetModified(true);
        FinalProgress progress;
        app.dialogs.scripts[Q("Form2")] = progress.Recorder();
        app.dialogs.answers = {QMessageBox::Ok, QMessageBox::No};
        app.List(tree.Root());
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message),
                 (QStringList{Q("検索ﾌｫﾙﾀﾞにはﾌｫﾙﾀﾞやﾌｧｲﾙが一つもありません"),
                              Q("ﾌｫﾙﾀﾞ構成取得に失敗しました。")}));
        // The selection window is not opened when there is no subfolder to choose from.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Modal), QStringList{Q("Form2")});
        QCOMPARE(app.Lines(), std::vector<std::string>());
        QVERIFY(!progress.labelsVisible);
        QVERIFY(!app.Modified());
        QCOMPARE(progress.panel, Q("☆！！Congratulations！！☆"));
        QCOMPARE(app.FileCount(), Q("0"));
    }

    void selectionWindow()
    {
        SmallTree small;
        AppUnderTest app;
        QStringList items;
        app.dialogs.scripts[Q("Form3")] = [&items](QDialog& window) {
            auto& form = static_cast<app::FolderSelectionDialog&>(window);
            // A failed check in a script returns from the script, not from the test. The list
            // comparisons after the run then show what came of it.
            QCOMPARE(form.windowTitle(), Q("出力対象選択"));
            QCOMPARE(Child<QLabel>(form, "Panel1")->text(), Q("出力Directory選択"));
            QCOMPARE(Child<QLabel>(form, "Label1")->text(),
                     Q("※親ﾌｫﾙﾀﾞを対象から外すと子ﾌｫﾙﾀﾞもﾁｪｯｸ"));
            QCOMPARE(Child<QLabel>(form, "Label2")->text(),
                     Q("はついたままですが対象から漏れます。"));
            QCOMPARE(Child<QLabel>(form, "Label1")->palette().color(QPalette::WindowText),
                     QColor(Qt::red));
            QCOMPARE(Child<QLabel>(form, "Label2")->palette().color(QPalette::WindowText),
                     QColor(Qt::red));
            QCOMPARE(Child<QPushButton>(form, "Button1")->text(), Q("OK"));
            QCOMPARE(Child<QPushButton>(form, "Button3")->text(), Q("ALL"));
            QCOMPARE(Child<QPushButton>(form, "Button2")->text(), Q("ｸﾘｱ"));
            // Read through the model, so rows scrolled out of sight are included as well.
            const QAbstractItemModel* list = Child<QListView>(form, "CheckListBox1")->model();
            for (int i = 0; i < list->rowCount(); ++i) {
                items << list->index(i, 0).data().toString();
                QCOMPARE(list->index(i, 0).data(Qt::CheckStateRole), Qt::Checked);
            }
            // The clear button unticks all rows and OK accepts that, so the run has a selection
            // that is empty by choice.
            QTest::mouseClick(Child<QPushButton>(form, "Button2"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
        };
        app.List(small.tree.Root());
        // Census order: breadth first, so deeper comes last.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.back(), Q("deeper"));
        // sub and other lie on the same level and come in the order the file system gives, so
        // their places are left open. Only deeper, one level down, has a fixed place.
        QVERIFY(items.contains(Q("sub")) && items.contains(Q("other")));
        // Nothing ticked: the start folder alone; the folder count still
        // counts every subfolder found.
        QCOMPARE(app.Lines(), small.Expected(false));
        QCOMPARE(app.FileCount(), Q("2"));
        QCOMPARE(app.FolderCount(), Q("3"));

        app.dialogs.scripts[Q("Form3")] = [](QDialog& window) {
            auto& form = static_cast<app::FolderSelectionDialog&>(window);
            // Everything is ticked when the window opens, so ALL alone would prove nothing.
            // Clearing first makes the complete list below depend on that button.
            QTest::mouseClick(Child<QPushButton>(form, "Button2"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(form, "Button3"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
        };
        // The first run left the view marked. Without this the second would ask whether to save
        // before it starts.
        app.Document().SetModified(false);
        app.List(small.tree.Root());
        QCOMPARE(app.Lines(), small.Expected());
    }

    // Items are matched by name: unticking one of two "Data" folders keeps
    // both; unticking both leaves both out. A parent left out takes its
    // still-ticked children with it.
    void selectionByName_data()
    {
        QTest::addColumn<QStringList>("untick");
        // Paths relative to the start folder, in the order of the list. The folder a is missing
        // from these rows because it holds no file of its own and gets no line; b appears because
        // of g.txt.
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("one Data of two")
            << QStringList{"a/Data"} << QStringList{"a/Data", "b", "b/Data"};
        QTest::newRow("both Data") << QStringList{"a/Data", "b/Data"} << QStringList{"b"};
        // b/Data stays ticked in the window and is still left out, because its parent is.
        QTest::newRow("parent b") << QStringList{"b"} << QStringList{"a/Data"};
    }

    void selectionByName()
    {
        QFETCH(QStringList, untick);
        QFETCH(QStringList, listed);
        TempTree tree;
        for (const char* folder : {"a/Data", "b/Data"})
            tree.File(std::string(folder) + "/f.txt", "1", kTime1);
        tree.File("b/g.txt", "22", kTime1);
        AppUnderTest app;
        const QStringList census{"a", "b", "a/Data", "b/Data"};
        app.dialogs.scripts[Q("Form3")] = [&](QDialog& window) {
            auto& form = static_cast<app::FolderSelectionDialog&>(window);
            auto* view = Child<QListView>(form, "CheckListBox1");
            const QAbstractItemModel* list = view->model();
            QCOMPARE(list->rowCount(), 4);
            for (const QString& path : untick) {
                // The census meets a and b in the order the file system gives.
                const QString name = path.section('/', -1);
                int row = -1;
                // Takes the first row that has the name and is still ticked. With a/Data and
                // b/Data to untick, the first round clears one Data row and the second passes over
                // it to the other. For a single Data it does not matter which of the two is hit,
                // as the run goes by name.
                for (int i = 0; i < list->rowCount() && row < 0; ++i) {
                    const QModelIndex item = list->index(i, 0);
                    if (item.data().toString() == name &&
                        item.data(Qt::CheckStateRole) == Qt::Checked)
                        row = i;
                }
                QVERIFY(row >= 0);
                // The key acts on the current row, so the row has to be made current first. The
                // check after it makes sure that the tick really went.
                view->setCurrentIndex(list->index(row, 0));
                QTest::keyClick(view, Qt::Key_Space);
                QCOMPARE(list->index(row, 0).data(Qt::CheckStateRole), Qt::Unchecked);
            }
            QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
        };
        app.List(tree.Root());
        QStringList folderLines;
        // Folder lines are full paths. File lines start with a tab and the header with its own
        // text, so neither matches. The extra 1 cuts off the slash: the root plus /a/Data becomes
        // a/Data.
        for (const auto& line : app.Lines())
            if (line.starts_with(tree.Root() + "/"))
                folderLines << QString::fromStdString(line.substr(tree.Root().size() + 1));
        QCOMPARE(folderLines, listed);
        // All four folders count, whichever were unticked.
        QCOMPARE(app.FolderCount(), Q("4"));
    }

    // More than 1000 files go to the view in one operation; the result is
    // the same list, and the view stays editable.
    void largeListInOneOperation()
    {
        TempTree tree;
        // 1001 is the smallest number above the limit of 1000. The files lie in a subfolder, so
        // the list has the header, one folder line and 1001 file lines, 1003 in all.
        for (int i = 0; i < 1001; ++i)
            tree.File("many/f" + std::to_string(i) + ".txt", "", kTime1);
        AppUnderTest app;
        FinalProgress progress;
        app.dialogs.scripts[Q("Form2")] = progress.Recorder();
        app.List(tree.Root());
        const auto lines = app.Lines();
        QCOMPARE(lines.size(), std::size_t(1003));
        QCOMPARE(lines[0], Header(tree.Root()));
        QCOMPARE(lines[1], tree / "many");
        QCOMPARE(app.FileCount(), Q("1001"));
        // With all lines going in at once there is no step for each line, but the bar still has to
        // end at its maximum.
        QCOMPARE(progress.position, progress.maximum);
        QVERIFY(app.Modified());
        QVERIFY(!app.Editor()->isReadOnly());
        // A list made by a run is no undo step: Ctrl+Z must not take it away or bring back what
        // stood there before.
        QVERIFY(!app.Editor()->isUndoAvailable());
    }

    void optionsShapeTheLines_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("fields");
        // The numbers are button positions: order in rgpSelNo, fields in rgpSelKK, separator in
        // rgpKM. The custom text counts only with separator 2.
        QTest::addColumn<int>("separator");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("expected"); // the line of a.txt: N name, D date, S size
        QTest::newRow("date size name, comma") << 3 << 0 << 1 << ""
                                               << ",D,S,N";
        QTest::newRow("size name date, tab") << 5 << 0 << 0 << ""
                                             << "\tS\tN\tD";
        QTest::newRow("name only, custom") << 4 << 1 << 2 << Q("／-") << Q("／-N");
        // Order 3 is date, size, name, and fields 2 leaves out the date, so size and name remain
        // in that order. The separator also stands before the first item, which gives ",S,N".
        QTest::newRow("name and size, order 3") << 3 << 2 << 1 << ""
                                                << ",S,N";
        QTest::newRow("name and date, order 2") << 2 << 3 << 0 << ""
                                                << "\tD\tN";
    }

    void optionsShapeTheLines()
    {
        QFETCH(int, order);
        QFETCH(int, fields);
        QFETCH(int, separator);
        QFETCH(QString, custom);
        QFETCH(QString, expected);
        TempTree tree;
        tree.File("a.txt", "12345", kTime1);
        AppUnderTest app;
        // The three pages, each closed with its own "決定".
        app.dialogs.scripts[Q("frmOption")] = [&](QDialog& window) {
            auto& options = static_cast<app::OptionsDialog&>(window);
            switch (Child<QTabWidget>(options, "PageControl1")->currentIndex()) {
            case 0:
                QTest::mouseClick(Child<app::RadioGroup>(options, "rgpSelNo")->Button(order),
                                  Qt::LeftButton);
                QTest::mouseClick(options.findChild<QPushButton*>("Button1"), Qt::LeftButton);
                break;
            case 1:
                // Typed in every row, even where another separator is chosen, since the run must
                // ignore the text unless the custom separator is set.
                Type(Child<QLineEdit>(options, "edKM"), custom);
                Child<app::RadioGroup>(options, "rgpKM")->Button(separator)->click();
                QTest::mouseClick(options.findChild<QPushButton*>("Button2"), Qt::LeftButton);
                break;
            default:
                Child<app::RadioGroup>(options, "rgpSelKK")->Button(fields)->click();
                QTest::mouseClick(options.findChild<QPushButton*>("Button3"), Qt::LeftButton);
                break;
            }
        };
        app.Action("N4")->trigger();
        app.Action("N5")->trigger();
        app.Action("N6")->trigger();
        // The options window is closed but not destroyed: the settings stay in it, and the run
        // that follows takes them from there.
        QVERIFY(!app.options.isVisible());
        app.List(tree.Root());
        // Puts the real values in place of the letters, one after the other. This works because no
        // inserted text holds a letter still to be replaced: a.txt has no capital S or D, and 5
        // has no D. A file name with such a letter would be torn apart.
        QString line = expected;
        line.replace('N', "a.txt")
            .replace('S', "5")
            .replace('D', QString::fromStdString(DateText(kTime1)));
        // The list is kept in code page 932, so the full-width slash of the custom separator has
        // to be converted before the comparison.
        QCOMPARE(app.Lines(), (std::vector<std::string>{Header(tree.Root()), app::ToCp932(line)}));
    }

    void extensionFilter()
    {
        SmallTree small;
        // Upper case, to show that the extension is matched without regard to case.
        small.tree.File("sub/e.EXE", "12", kTime1);
        AppUnderTest app;
        app.dialogs.scripts[Q("frmOption")] = [](QDialog& window) {
            auto& options = static_cast<app::OptionsDialog&>(window);
            QCOMPARE(Child<QTabWidget>(options, "PageControl1")->currentIndex(), 4);
            // Only the box is ticked; the extension is the one the window starts with, which lets
            // b.exe and e.EXE through.
            ClickCheckBox(Child<QCheckBox>(options, "ckbKaku"));
            QTest::mouseClick(options.findChild<QPushButton*>("Button5"), Qt::LeftButton);
        };
        app.Action("N7")->trigger();
        app.List(small.tree.Root());
        const auto lines = app.Lines();
        // sub/deeper has no matching file and so gets no folder line either, but it still counts
        // among the 3 folders.
        const std::vector<std::string> expected{
            Header(small.tree.Root()),
            "\tb.exe\t" + DateText(kTime2) + "\t3",
            small.tree / "sub",
            "\te.EXE\t" + DateText(kTime1) + "\t2",
        };
        QCOMPARE(lines, expected);
        QCOMPARE(app.FileCount(), Q("2"));
        QCOMPARE(app.FolderCount(), Q("3"));

        // Nothing matches: the header alone, and the view is not marked.
        Child<QLineEdit>(app.options, "edKaku")->setText("zzz");
        // Needed twice over: the run would ask about the marked list, and the last check would
        // find the old mark.
        app.Document().SetModified(false);
        app.List(small.tree.Root());
        QCOMPARE(app.Lines(), std::vector<std::string>{Header(small.tree.Root())});
        QCOMPARE(app.FileCount(), Q("0"));
        QVERIFY(!app.Modified());
    }

    void saveWritesCodePage932WithCrLf()
    {
        TempTree tree;
        tree.File("データ〜.txt", "abc", kTime1);
        AppUnderTest app;
        app.List(tree.Root());
        QVERIFY(app.Modified());
        // A character typed without a code page 932 form.
        app.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        // 한 has no form in code page 932 and is saved as a question mark, while ★ has one and must
        // come through unchanged.
        Type(app.Editor(), Q("한★"));
        app.dialogs.Clear();
        // Chosen without an extension, so that the file has to appear as out.txt. It is written
        // after the run and is therefore not in the list itself.
        const std::string target = tree / "out";
        app.dialogs.files = {QString::fromStdString(target)};
        app.Action("Save1")->trigger();

        // One call, the save dialog itself: characters that become question marks are not asked
        // about when saving.
        QCOMPARE(app.dialogs.calls.size(), std::size_t(1));
        const auto& dialog = app.dialogs.calls.front();
        QCOMPARE(dialog.kind, DialogCall::Kind::Save);
        QCOMPARE(dialog.spec.InitialName, QString::fromStdString(tree.Root()) + Q("ﾃﾞｨﾚｸﾄﾘ"));
        QCOMPARE(dialog.spec.Filter, Q("ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|CSV (*.csv)|*.csv|JSON Lines "
                                       "(*.jsonl)|*.jsonl|HTML (*.html)|*.html|すべてのﾌｧｲﾙ|*.*"));
        QCOMPARE(dialog.spec.DefaultExtension, Q("txt"));
        // The typed characters form a last line without a line end in the view; the file ends with
        // CR LF all the same.
        const std::string expected = Header(tree.Root()) + "\r\n\t" + Sjis("データ〜.txt") + "\t" +
                                     DateText(kTime1) + "\t3\r\n?" + Sjis("★") + "\r\n";
        QCOMPARE(ReadBytes(target + ".txt"), expected);
        QVERIFY(expected.find("\x81\x60") != std::string::npos); // 〜 as code page 932 has it
        QVERIFY(!app.Modified());
    }

    // In UTF-8 the view shows every name as it is and Save writes UTF-8
    // without a byte order mark, with LF line ends.
    void utf8ListKeepsNamesAndSavesWithLf()
    {
        TempTree tree;
        tree.File("한국어〜😀.txt", "abc", kTime1);
        AppUnderTest app;
        // Fixes the starting state of both options: files unsorted and Shift-JIS chosen. Tests
        // that set neither rely on it.
        QVERIFY(!Child<QCheckBox>(app.options, "sortFilesCheck")->isChecked());
        auto* encoding = Child<app::RadioGroup>(app.options, "encodingGroup");
        QCOMPARE(encoding->ItemIndex(), 0);
        encoding->SetItemIndex(1);
        app.List(tree.Root());
        const QString line =
            Q("\t한국어〜😀.txt\t") + QString::fromStdString(DateText(kTime1)) + Q("\t3");
        QVERIFY(app.View()->PlainText().contains(line));
        app.dialogs.Clear();
        const std::string target = tree / "out.txt";
        app.dialogs.files = {QString::fromStdString(target)};
        app.Action("Save1")->trigger();
        // The header is written out here because Header() is the text that the lists in code page
        // 932 are compared with. The last line gets its line end here too.
        QCOMPARE(ReadBytes(target),
                 "検索指定ディレクトリ： " + tree.Root() + "\n" + line.toStdString() + "\n");
    }

    // Save by file type: the list's entries as CSV (code page 932 like the
    // text list), JSON Lines and HTML; the view's text stays as it was. A
    // loaded text file has no entries to save so.
    void saveWritesTheDataFormats()
    {
        TempTree tree;
        // The comma makes the CSV quote the name, and the Japanese characters show which encoding
        // each format uses. The list covers R alone, so the files saved next to it cannot get into
        // it.
        tree.File("R/データ,1.txt", "abc", kTime1);
        AppUnderTest app;
        app.List(tree / "R");
        const std::string iso = "2024-01-02T03:04:06+00:00";
        // One Save uses one name. The same menu command is triggered three times, and the
        // extension of the chosen name decides the format.
        for (const char* name : {"out.csv", "out.jsonl", "out.html"})
            app.dialogs.files.push_back(QString::fromStdString(tree / name));
        for (int i = 0; i < 3; ++i)
            app.Action("Save1")->trigger();
        QCOMPARE(ReadBytes(tree / "out.csv"),
                 Sjis("フォルダ,ファイル名,種類,日付,更新日時,ファイルサイズ\r\n") + tree / "R" +
                     ",\"" + Sjis("データ,1.txt") + "\",file," + DateText(kTime1) + "," + iso +
                     ",3\r\n");
        const std::string json = ReadBytes(tree / "out.jsonl");
        QVERIFY2(json.ends_with("\"name\":\"データ,1.txt\",\"size\":3,\"mtime\":\"" + iso + "\"," +
                                "\"mtime_unix\":1704164646,\"date\":\"" + DateText(kTime1) +
                                "\"}\n"),
                 json.c_str());
        // Each name is closed with a slash, which cannot occur in a file name on this platform, so
        // the names can be told apart again.
        QCOMPARE(HtmlIndexNames(ReadBytes(tree / "out.html")), std::string("データ,1.txt/"));
        // Saving in a data format does not count as saving the list: the mark stays, and closing
        // would still ask. Saving as text clears it.
        QVERIFY(app.Modified());

        app.dialogs.Clear();
        // The mark has to go before the file is loaded, or the question about the unsaved list
        // would come in between.
        app.View()->Document().SetModified(false);
        tree.File("plain.txt", "line\n");
        // Three dialogs, three names: N2 loads the first and writes the PDF to the second, and
        // Save is offered the third. A dialog added to that chain would shift the names.
        app.dialogs.files = {QString::fromStdString(tree / "plain.txt"),
                             QString::fromStdString(tree / "plain.pdf"),
                             QString::fromStdString(tree / "plain.csv")};
        app.Action("N2")->trigger();
        app.Action("Save1")->trigger();
        QVERIFY(!std::filesystem::exists(tree / "plain.csv"));
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message).last(),
                 Q("CSV・JSON Lines・HTML "
                   "で保存できるのは、このウィンドウで作成したディレクトリリストだけです。"));
    }

    // Holds for an empty view without the mark. A list that was emptied by hand is still marked
    // and does get a question, as LoadAndSaveTest checks.
    void saveOnAnEmptyViewDoesNothing()
    {
        AppUnderTest app;
        app.Action("Save1")->trigger();
        QVERIFY(app.dialogs.calls.empty());
    }

    void saveFailureKeepsTheMark()
    {
        TempTree tree;
        AppUnderTest app;
        app.View()->SetPlainText("line\n");
        app.Document().SetModified(true);
        // The folder does not exist, so the file cannot be created. The mark has to survive, or
        // closing would drop the list without a question.
        app.dialogs.files = {QString::fromStdString(tree / "missing/list.txt")};
        app.Action("Save1")->trigger();
        const auto errors = app.dialogs.Texts(DialogCall::Kind::Error);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(QString::fromStdString(tree / "missing/list.txt")),
                 qPrintable(errors[0]));
        QVERIFY(app.Modified());
    }

    // The close question's three answers, and "Yes" followed by a cancelled
    // save dialog, which keeps the window and the list.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("chooseFile");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false << false;
        QTest::newRow("No") << int(QMessageBox::No) << false << true << false;
        QTest::newRow("Yes, saved") << int(QMessageBox::Yes) << true << true << true;
        // With chooseFile false no name is queued and the save dialog counts as cancelled. Closing
        // must then be given up, although the answer was Yes.
        QTest::newRow("Yes, save cancelled") << int(QMessageBox::Yes) << false << false << false;
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, chooseFile);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        SmallTree small;
        AppUnderTest app;
        app.List(small.tree.Root());
        app.dialogs.Clear();
        app.dialogs.answers = {QMessageBox::StandardButton(answer)};
        // Lies inside the listed tree, but is written after the run and has no entry in
        // SmallTree's maps, so Expected() does not contain it.
        const std::string target = small.tree / "list.txt";
        if (chooseFile)
            app.dialogs.files = {QString::fromStdString(target)};
        app.Action("X1")->trigger();

        QCOMPARE(app.dialogs.calls.front().text,
                 Q("作成したディレクトリリストは変更されています。\r保存しますか？"));
        QCOMPARE(app.dialogs.calls.front().icon, QMessageBox::Warning);
        QCOMPARE(app.dialogs.calls.front().buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(app.window.isVisible(), !closes);
        // Compared with written in both directions: the file has to exist after a save, and must
        // not after the other answers.
        QCOMPARE(QFile::exists(QString::fromStdString(target)), written);
        QCOMPARE(app.Lines(), small.Expected());
        if (written) {
            // The question is call 0 and the save dialog call 1.
            QCOMPARE(app.dialogs.calls[1].spec.InitialName,
                     QString::fromStdString(small.tree.Root()) + Q("ﾃﾞｨﾚｸﾄﾘ"));
            QVERIFY(!app.Modified());
        }
    }

    void closingUnmodifiedAsksNothingButAnEditDoes()
    {
        AppUnderTest app;
        QVERIFY(app.window.close());
        QVERIFY(app.dialogs.calls.empty());

        // A second application, since the first window is closed. It shows that typing alone,
        // without a run, sets the mark that makes closing ask.
        AppUnderTest edited;
        edited.View()->setFocus();
        QTest::keyClicks(edited.Editor(), "typed");
        QVERIFY(edited.Modified());
        edited.dialogs.answers = {QMessageBox::Cancel};
        QVERIFY(!edited.window.close());
        QCOMPARE(edited.dialogs.Texts(DialogCall::Kind::Question).size(), 1);
    }

    void dropFileAndFolder_data()
    {
        QTest::addColumn<bool>("onTextView");
        QTest::newRow("on the window") << false;
        QTest::newRow("on the text view") << true;
    }

    void dropFileAndFolder()
    {
        QFETCH(bool, onTextView);
        SmallTree small;
        AppUnderTest app;
        // Qt sends the drops on a scrolling view to its viewport, not to the view itself, so that
        // is where the event has to go.
        QWidget* target =
            onTextView ? app.Editor()->viewport() : static_cast<QWidget*>(&app.window);

        // A file: its folder is listed, after the usual question; a second
        // item is ignored.
        Drop(target, {QString::fromStdString(small.tree / "sub/c.txt"),
                      QString::fromStdString(small.tree.Root())});
        // c.txt is a file, so its folder sub becomes the current one. The root, dropped as the
        // second item, would have led elsewhere.
        QCOMPARE(Child<app::FolderTree>(app.window, "DirectoryListBox1")->Folder(),
                 small.tree / "sub");
        QCOMPARE(app.dialogs.calls.front().text,
                 QString::fromStdString(small.tree / "sub") + Q("\rのﾃﾞｨﾚｸﾄﾘﾘｽﾄを作成しますか？"));
        QCOMPARE(app.Lines().front(), Header(small.tree / "sub"));

        // A folder: itself.
        app.dialogs.Clear();
        // The run from the first drop set the mark, and the second drop would otherwise ask
        // whether to save before listing.
        app.Document().SetModified(false);
        Drop(target, {QString::fromStdString(small.tree.Root())});
        QCOMPARE(app.Lines(), small.Expected());

        // A path that is gone: the message, and nothing listed.
        app.dialogs.Clear();
        Drop(target, {QString::fromStdString(small.tree / "gone.txt")});
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message),
                 QStringList{Q("パスの取得に失敗しました。")});
        // The path is checked before anything is asked, so neither the list question nor the one
        // about saving appears, although the list is marked at this point.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Question), QStringList());
        QCOMPARE(app.Lines(), small.Expected());
    }

    void textDropOnTheTextViewStillEdits()
    {
        AppUnderTest app;
        // Carries text and no URLs, so the view has to insert it as an editor does. Lives on the
        // stack, as the events do not take it over.
        QMimeData data;
        data.setText("dropped text");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app.Editor()->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app.Editor()->viewport(), &drop);
        QCoreApplication::processEvents();
        QCOMPARE(app.View()->PlainText(), Q("dropped text"));
        // A text drop must not be taken for a path: no list question and no message about one.
        QVERIFY(app.dialogs.calls.empty());
    }

    // A folder becomes current by double-click or Enter, not by a click.
    void folderTreePicksByDoubleClickOrEnter()
    {
        SmallTree small;
        AppUnderTest app;
        auto* tree = Child<app::FolderTree>(app.window, "DirectoryListBox1");
        QVERIFY(app.window.SetStartFolder(small.tree.Root()));
        // Searches the whole tree, not just its top level, and gives null when nothing has the
        // name. Items are looked up again after each change of folder and not kept.
        auto itemNamed = [tree](const QString& name) {
            const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            return found.isEmpty() ? nullptr : found.front();
        };
        // Choosing a volume roots the tree there.
        Child<app::VolumeComboBox>(app.window, "DriveComboBox1")->setCurrentIndex(0);
        // Changing the index in code does not emit activated, which Qt reserves for a choice made
        // by the user, so the signal is sent by hand.
        Q_EMIT Child<app::VolumeComboBox>(app.window, "DriveComboBox1")->activated(0);
        QCOMPARE(tree->Folder(), std::string("/"));
        QCOMPARE(tree->topLevelItem(0)->text(0), Q("/"));
        QVERIFY(app.window.SetStartFolder(small.tree.Root()));
        // The start folder moves both together: the volume box shows the volume on which the tree
        // is rooted.
        QCOMPARE(tree->Root(), Child<app::VolumeComboBox>(app.window, "DriveComboBox1")->Volume());

        QTreeWidgetItem* sub = itemNamed("sub");
        QVERIFY(sub != nullptr);
        QVERIFY(itemNamed("other") != nullptr);
        const QRect rect = tree->visualItemRect(sub);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        // The single click may highlight the item, but the folder that a run would list has to
        // stay the same.
        QCOMPARE(tree->Folder(), small.tree.Root());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(tree->Folder(), small.tree / "sub");
        QVERIFY(itemNamed("deeper") != nullptr);

        tree->setCurrentItem(itemNamed("deeper"));
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(tree->Folder(), small.tree / "sub/deeper");
        // The chain above stays on show, so the user can climb back.
        tree->setCurrentItem(itemNamed("sub"));
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(tree->Folder(), small.tree / "sub");
    }

    // quillrow FOLDER: absolute or relative to the current folder; a path
    // that is no folder changes nothing.
    void startFolderFromTheCommandLine()
    {
        SmallTree small;
        AppUnderTest app;
        auto* tree = Child<app::FolderTree>(app.window, "DirectoryListBox1");
        QVERIFY(app.window.OpenFolder(QString::fromStdString(small.tree / "sub")));
        QCOMPARE(tree->Folder(), small.tree / "sub");
        const QString previous = QDir::currentPath();
        // Relative paths are resolved against the process's current folder, so it is moved into
        // the tree for the calls below.
        QVERIFY(QDir::setCurrent(QString::fromStdString(small.tree.Root())));
        // The detour through other has to be resolved: the tree reports the plain path sub/deeper
        // afterwards.
        const bool relative = app.window.OpenFolder(Q("other/../sub/deeper"));
        const bool missing = app.window.OpenFolder(Q("missing"));
        const bool file = app.window.OpenFolder(Q("a.txt"));
        // Put back before the results are checked. A failed check leaves the function at once, and
        // later tests, which expect the tree to start in the current folder, would start somewhere
        // else.
        QDir::setCurrent(previous);
        QVERIFY(relative);
        QVERIFY(!missing && !file);
        QCOMPARE(tree->Folder(), small.tree / "sub/deeper");
    }

    // A start folder that cannot be opened is reported in the window, with
    // the cause, and the tree stays where it was.
    void startFolderThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << Q("missing") << Q("No such file or directory");
        QTest::newRow("a file") << Q("a.txt") << Q("Not a directory");
        QTest::newRow("no read right") << Q("locked") << Q("Permission denied");
    }
    void startFolderThatCannotBeOpened()
    {
        QFETCH(QString, name);
        QFETCH(QString, cause);
        // Permission bits do not hold root back, so the open would succeed and there would be no
        // error to see.
        if (name == Q("locked") && ::geteuid() == 0)
            QSKIP("root opens every folder");
        SmallTree small;
        small.tree.Folder("locked");
        ::chmod((small.tree / "locked").c_str(), 0);
        AppUnderTest app;
        auto* tree = Child<app::FolderTree>(app.window, "DirectoryListBox1");
        const std::string before = tree->Folder();
        const QString path = QString::fromStdString(small.tree.Root()) + Q("/") + name;
        // OpenStartFolder reports the failure in a dialog, whereas the test above uses OpenFolder
        // for its result alone. The message gives the full path, and the system's text for the
        // cause in brackets on a second line.
        QVERIFY(!app.window.OpenStartFolder(path));
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Error),
                 QStringList{Q("フォルダ ") + path + Q(" を開けません\n(") + cause + Q(")")});
        QCOMPARE(tree->Folder(), before);
        ::chmod((small.tree / "locked").c_str(), 0700);
    }

    // A folder double-clicked in the tree that has gone is reported and
    // leaves the tree; folders made meanwhile show when the window is
    // activated again, and a current folder that has gone gives way to the
    // folder above it.
    void treeFollowsFoldersThatComeAndGo()
    {
        SmallTree small;
        small.tree.Folder("gone");
        AppUnderTest app;
        auto* tree = Child<app::FolderTree>(app.window, "DirectoryListBox1");
        QVERIFY(app.window.SetStartFolder(small.tree.Root()));
        const auto names = [tree] {
            QStringList shown;
            for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
                shown << (*it)->text(0);
            return shown;
        };
        // value(0) gives null when nothing matches, where front() on an empty list would be
        // undefined.
        const auto itemNamed = [tree](const QString& text) {
            return tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        };
        QVERIFY(names().contains(Q("gone")));
        // rmdir removes empty folders only, so gone and fresh must never be given a file. The
        // check on 0 makes sure that the folder really went before the tree is asked for it.
        QCOMPARE(::rmdir((small.tree / "gone").c_str()), 0);
        // The signal that a double-click or Enter leads to, sent directly, because the item still
        // stands in the tree while its folder is gone.
        Q_EMIT tree->itemActivated(itemNamed(Q("gone")), 0);
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Error),
                 QStringList{Q("フォルダ ") + QString::fromStdString(small.tree / "gone") +
                             Q(" を開けません\n(No such file or directory)")});
        QVERIFY(!names().contains(Q("gone")));
        QCOMPARE(tree->Folder(), small.tree.Root());

        small.tree.Folder("fresh");
        // sendEvent does not take ownership, so this one object serves for both activations below.
        QEvent activated(QEvent::ActivationChange);
        app.window.activateWindow();
        // The window has to be active before the event is sent, since the same event also
        // announces that a window was deactivated.
        QVERIFY(QTest::qWaitForWindowActive(&app.window));
        QApplication::sendEvent(&app.window, &activated);
        QVERIFY(names().contains(Q("fresh")));

        QVERIFY(app.window.SetStartFolder(small.tree / "fresh"));
        QCOMPARE(::rmdir((small.tree / "fresh").c_str()), 0);
        QApplication::sendEvent(&app.window, &activated);
        // fresh was the current folder and is gone, so the tree falls back to its parent, the root
        // of the small tree.
        QCOMPARE(tree->Folder(), small.tree.Root());
    }

    void aboutBox()
    {
        AppUnderTest app;
        app.dialogs.scripts[Q("AboutBox")] = [](QDialog& window) {
            auto& about = static_cast<app::AboutDialog&>(window);
            QCOMPARE(about.windowTitle(), Q("バージョン情報"));
            QVERIFY(Child<QPushButton>(about, "OKButton")->isDefault());
            // The program's own icon, no invented web address.
            const QImage icon = Child<QLabel>(about, "ProgramIcon")->pixmap().toImage();
            QCOMPARE(icon.size(), QSize(32, 32));
            QCOMPARE(icon, app::ProgramIcon().pixmap(32, 32).toImage());
            QVERIFY(about.findChild<QLabel*>(Q("lblLink")) == nullptr);
            // The box is modal: without this click triggering About1 would not return.
            QTest::mouseClick(Child<QPushButton>(about, "OKButton"), Qt::LeftButton);
        };
        app.Action("About1")->trigger();
        // The checks above run only if the box opens, so this makes sure that the script was used
        // at all.
        QVERIFY(app.dialogs.Texts(DialogCall::Kind::Modal).contains(Q("AboutBox")));
        // Title bars show the program's icon, in the sizes the desktop asks for.
        QCOMPARE(QApplication::windowIcon().availableSizes().size(), 6);
        QVERIFY(!app.window.windowIcon().pixmap(48, 48).isNull());
        // The box belongs to the program and lives on after it is closed; it has to be hidden, not
        // destroyed.
        QVERIFY(!app.program.About().isVisible());
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file, so the generated moc code has to be included below it.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
