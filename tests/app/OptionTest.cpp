// The options window: its pages, defaults and texts, the menu commands that
// open it, and the check that keeps it open without a custom separator.

#include "AppFixture.h"
#include "app/UiTexts.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QTabWidget>
#include <ctime>

using namespace quillrow;
using namespace quillrow::testing;

namespace {

// Pages count from 0 but the object names count from 1, so page 4 looks up "Button5". The page
// must exist: findChild gives null for an unknown name, and the callers use the result unchecked.
QPushButton* DecideButton(app::OptionsDialog& options, int page)
{
    return options.findChild<QPushButton*>(QStringLiteral("Button%1").arg(page + 1));
}

// The texts come in button order, the same order that ItemIndex numbers, so a caption's place in
// the list is also the index that selects it.
QStringList Captions(const app::RadioGroup& group)
{
    QStringList captions;
    for (int i = 0; i < group.Count(); ++i)
        captions << group.Button(i)->text();
    return captions;
}

// findChildren searches the page recursively and keeps the order of the children, so the expected
// lists depend on the order in which a page's labels were added. A label nested deeper in the page
// would be listed too.
QStringList LabelsOf(QWidget* page)
{
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

// Qt Test runs the private slots as test functions, in the order declared. initTestCase runs once
// before the others, and a slot ending in _data supplies the rows for the test of the same name.
class OptionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PrepareTests(); }

    void startsWithTheDefaults()
    {
        // The test functions build their own AppUnderTest and expect an options window in its
        // initial state, so a setting made in one test must not be relied on in another.
        AppUnderTest app;
        auto& options = app.options;
        QCOMPARE(options.windowTitle(), Q("ｵﾌﾟｼｮﾝ"));
        // The classic size, grown where the pages need more: no two choices
        // of a group overlap.
        QCOMPARE(options.width(), 344);
        QVERIFY(options.height() >= 213);
        options.show();
        auto* pages = options.findChild<QTabWidget*>();
        for (int page = 0; page < pages->count(); ++page) {
            // The layout of a page that is not current may not be up to date. Making the page
            // current and processing the pending events settles the geometry before the rows are
            // measured.
            pages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const auto* group : pages->widget(page)->findChildren<app::RadioGroup*>()) {
                const QString name = group->objectName();
                for (int i = 0; i < group->Count(); ++i) {
                    const QRadioButton* row = group->Button(i);
                    // A row lower than its minimum size hint would cut off its own caption, even
                    // where it does not touch its neighbours.
                    QVERIFY2(row->height() >= row->minimumSizeHint().height(), qPrintable(name));
                    // The first row has nothing above it. QRect::bottom() is y + height - 1, so a
                    // row at y 20 with height 17 has its bottom at 36: the next row normally
                    // starts at 37, and a start at 36 still passes.
                    if (i > 0)
                        QVERIFY2(row->y() >= group->Button(i - 1)->geometry().bottom(),
                                 qPrintable(name));
                }
            }
        }
        options.hide();
        QCOMPARE(Child<app::RadioGroup>(options, "rgpSelNo")->ItemIndex(), 0);
        QCOMPARE(Child<app::RadioGroup>(options, "rgpKM")->ItemIndex(), 0);
        QCOMPARE(Child<QLineEdit>(options, "edKM")->text(), QString());
        QCOMPARE(Child<app::RadioGroup>(options, "rgpSelKK")->ItemIndex(), 0);
        QVERIFY(!Child<QCheckBox>(options, "ckbPDF1")->isChecked());
        QVERIFY(!Child<QCheckBox>(options, "ckbKaku")->isChecked());
        QCOMPARE(Child<QLineEdit>(options, "edKaku")->text(), Q("exe"));
        // The window is compared with a default-constructed ListingOptions, not with written-out
        // values. Changing a default in the struct or in the controls alone therefore fails here.
        // The filter fields are checked in filtersPage.
        const listing::ListingOptions defaults;
        const listing::ListingOptions read = options.Options();
        QCOMPARE(read.Order, defaults.Order);
        QCOMPARE(read.Separator, defaults.Separator);
        QCOMPARE(read.CustomSeparator, defaults.CustomSeparator);
        QCOMPARE(read.Fields, defaults.Fields);
        QCOMPARE(read.PdfAfterList, defaults.PdfAfterList);
        QCOMPARE(read.FilterByExtension, defaults.FilterByExtension);
        QCOMPARE(read.Extension, defaults.Extension);
    }

    // The filters page: every filter off at first, each field read into the
    // options, the last N days as the CLI counts them, and a size or
    // date that cannot be read keeping the window open on the page.
    void filtersPage()
    {
        AppUnderTest app;
        auto& options = app.options;
        listing::ListingOptions read = options.Options();
        QVERIFY(read.NamePatterns.empty() && read.ExcludeNamePatterns.empty());
        QVERIFY(!read.MinSize && !read.MaxSize && !read.NewerThan && !read.OlderThan);
        QCOMPARE(read.ListHidden, true);
        QCOMPARE(read.OneFileSystem, false);
        QCOMPARE(read.Checksum, 0);

        Child<QLineEdit>(options, "nameFilter")->setText(Q("*.txt; *.pdf"));
        Child<QLineEdit>(options, "excludeNameFilter")->setText(Q("~*"));
        Child<QLineEdit>(options, "minSize")->setText(Q("10k"));
        Child<QLineEdit>(options, "maxSize")->setText(Q("1.5M"));
        Child<QLineEdit>(options, "newerThan")->setText(Q("2026-01-01"));
        Child<QLineEdit>(options, "olderThan")->setText(Q("2026-12-31"));
        Child<QLineEdit>(options, "excludePaths")->setText(Q("sub/tmp;/var/cache"));
        Child<QCheckBox>(options, "listHidden")->setChecked(false);
        Child<QCheckBox>(options, "oneFileSystem")->setChecked(true);
        Child<QComboBox>(options, "checksum")->setCurrentIndex(2);
        read = options.Options();
        // The list is split at ";" and the blank after it is dropped, so the second pattern is
        // "*.pdf" and not " *.pdf".
        QCOMPARE(read.NamePatterns, (std::vector<std::string>{"*.txt", "*.pdf"}));
        QCOMPARE(read.ExcludeNamePatterns, std::vector<std::string>{"~*"});
        // Size suffixes are powers of 1024 and a fraction is accepted: 10k is 10 * 1024 = 10240,
        // and 1.5M is 1.5 * 1048576 = 1572864.
        QCOMPARE(read.MinSize, std::optional<std::int64_t>(10240));
        QCOMPARE(read.MaxSize, std::optional<std::int64_t>(1572864));
        QCOMPARE(read.NewerThan,
                 std::optional<std::time_t>(QDate(2026, 1, 1).startOfDay().toSecsSinceEpoch()));
        // Both dates are read as the start of the day in local time. The upper limit is therefore
        // the first second of 31 December, not the end of that day.
        QCOMPARE(read.OlderThan,
                 std::optional<std::time_t>(QDate(2026, 12, 31).startOfDay().toSecsSinceEpoch()));
        // Relative and absolute paths are both kept as typed; nothing is resolved against a folder
        // at this point.
        QCOMPARE(read.ExcludedPaths, (std::vector<std::string>{"sub/tmp", "/var/cache"}));
        QCOMPARE(read.ListHidden, false);
        QCOMPARE(read.OneFileSystem, true);
        QCOMPARE(read.Checksum, 2);

        // The last 7 days, as the CLI's 7d: a later start than the date given wins.
        Child<QSpinBox>(options, "lastDays")->setValue(7);
        // The clock is read before and after Options(), so a second that passes in between cannot
        // fail the test. Seven days are 604800 seconds. With 2026-01-01 still in newerThan, the
        // 7-day start is the later one when the clock is past 8 January 2026.
        const std::time_t before = std::time(nullptr) - 7 * 86400;
        // A missing value becomes 0, which lies far below the lower bound, so it fails the check
        // instead of throwing.
        const std::time_t since = options.Options().NewerThan.value_or(0);
        QVERIFY(since >= before && since <= std::time(nullptr) - 7 * 86400);

        // "soon" is neither a size nor a date. Emptying the field at the end of a round lets the
        // same close() succeed, which shows that the field alone was the obstacle and leaves
        // nothing behind to block the next round.
        for (const char* field : {"minSize", "newerThan"}) {
            Child<QLineEdit>(options, field)->setText(Q("soon"));
            options.show();
            options.close();
            QVERIFY(options.isVisible());
            // Messages pile up over the rounds, so the newest one is compared.
            QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message).back(),
                     Q("フィルタの指定が読めません（サイズは 10M など、日付は 2026-01-31）"));
            // Nothing in this test selects a page, so the window itself has to end up on the
            // filters tab, index 5, where the bad field can be seen.
            QCOMPARE(Child<QTabWidget>(options, "PageControl1")->currentIndex(), 5);
            Child<QLineEdit>(options, field)->setText(QString());
            options.close();
            QVERIFY(!options.isVisible());
        }
    }

    void pagesAndTexts()
    {
        AppUnderTest app;
        auto& options = app.options;
        QTabWidget* pages = Child<QTabWidget>(options, "PageControl1");
        QCOMPARE(pages->count(), 6);
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i) {
            tabs << pages->tabText(i);
            QCOMPARE(DecideButton(options, i)->text(), Q("決定"));
            // findChild searches the whole window, so finding the button does not show where it
            // is. This check ties it to its own page, for instance "Button6" to the page with
            // index 5.
            QVERIFY(pages->widget(i)->isAncestorOf(DecideButton(options, i)));
        }
        QCOMPARE(tabs, (QStringList{Q("出力順序"), Q("区切り文字"), Q("出力項目"), Q("PDF機能"),
                                    Q("拡張子指定"), Q("フィルタ")}));

        QCOMPARE(LabelsOf(pages->widget(0)),
                 (QStringList{Q("※テキスト出力時のディレクトリリスト内容の出力順序を"),
                              Q("選択できます。"), Q("*出力項目設定との関係に注意")}));
        QCOMPARE(
            LabelsOf(pages->widget(1)),
            (QStringList{Q("※ディレクトリリスト作成時のデータ区切り文字を"), Q("指定できます。")}));
        QCOMPARE(LabelsOf(pages->widget(2)),
                 QStringList{Q("※テキストに出力する項目を指定できます。")});
        QCOMPARE(LabelsOf(pages->widget(3)), QStringList{Q("※PDF関連の機能を指定できます。")});
        QCOMPARE(LabelsOf(pages->widget(4)),
                 (QStringList{Q("※ディレクトリリストを作成する際の拡張子を"),
                              Q("指定できます。（「;」で区切って複数可）")}));

        QCOMPARE(Child<app::RadioGroup>(options, "rgpSelNo")->title(), Q("出力順序選択"));
        // The order of these captions gives the index its meaning. Index 4, size then date then
        // name, must stay in step with ListOrder::SizeDateName, which
        // decideKeepsChangesOfEveryPage reads after clicking that button.
        QCOMPARE(
            Captions(*Child<app::RadioGroup>(options, "rgpSelNo")),
            (QStringList{
                Q("ファイル名，日付，ファイルサイズ"), Q("ファイル名，ファイルサイズ，日付"),
                Q("日付，ファイル名，ファイルサイズ"), Q("日付，ファイルサイズ，ファイル名"),
                Q("ファイルサイズ，日付，ファイル名"), Q("ファイルサイズ，ファイル名，日付")}));
        QCOMPARE(Child<app::RadioGroup>(options, "rgpSelKK")->title(), Q("出力項目選択"));
        QCOMPARE(Captions(*Child<app::RadioGroup>(options, "rgpSelKK")),
                 (QStringList{Q("ファイルサイズ，ファイル名，日付"), Q("ファイル名のみ"),
                              Q("ファイル名，ファイルサイズ"), Q("ファイル名，日付")}));
        QCOMPARE(Child<app::RadioGroup>(options, "rgpKM")->title(), Q("区切り文字選択"));
        // U+3000 is the full-width blank. The captions are padded with it, so the number and kind
        // of blanks are part of the expected text. The third caption starts with 22 ordinary and 3
        // full-width blanks, which make room for the separator box.
        const QString wide(QChar(0x3000));
        QCOMPARE(Captions(*Child<app::RadioGroup>(options, "rgpKM")),
                 (QStringList{wide + Q("「タブ」") + wide.repeated(9) + Q("で区切る？"),
                              wide + Q("「カンマ」") + wide.repeated(5) + " " + wide.repeated(2) +
                                  Q("で区切る？"),
                              QString(22, ' ') + wide.repeated(3) + Q("で区切る？")}));
        QCOMPARE(Child<QCheckBox>(options, "ckbPDF1")->text(),
                 Q("ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成後必ずPDF出力を行う。"));
        QCOMPARE(Child<QCheckBox>(options, "ckbKaku")->text(), Q("拡張子を指定する"));
    }

    // The separator box lies over the blank start of the third item, so the
    // item reads as the typed separator followed by "で区切る？".
    void customSeparatorBoxCoversTheBlanks()
    {
        AppUnderTest app;
        auto& options = app.options;
        options.ShowPage(app::OptionsDialog::Page::Separator);
        options.show();
        // Positions are final only once the window is shown and laid out, so the geometry must not
        // be read earlier.
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        const QRadioButton* item = Child<app::RadioGroup>(options, "rgpKM")->Button(2);
        const QRect box = Child<QLineEdit>(options, "edKM")->geometry();
        // geometry() is relative to the parent widget. The comparisons below need the box in the
        // coordinates of the radio group, where the item's position is given too.
        QCOMPARE(Child<QLineEdit>(options, "edKM")->parentWidget(),
                 Child<app::RadioGroup>(options, "rgpKM"));
        QVERIFY(Child<QLineEdit>(options, "edKM")->isVisible());
        QVERIFY2(box.left() > item->x() + 8, "the box leaves the item's button free");
        // The end of the blanks is found from the right: the item's right edge minus the width of
        // the part that stays readable. With x 10, width 300 and a tail of 120 that gives 190, and
        // the box may then reach 191. The three full-width blanks count as part of the tail and
        // stay uncovered.
        const int blanksEnd =
            item->x() + item->width() -
            item->fontMetrics().horizontalAdvance(QString(3, QChar(0x3000)) + Q("で区切る？"));
        QVERIFY2(box.right() <= blanksEnd + 1, "the box ends where the blanks end");
        QVERIFY(box.top() >= item->y() - 4 && box.bottom() <= item->geometry().bottom() + 4);
        options.close();
    }

    // The page column holds tab indexes, and the test function runs once for every row with a
    // fresh application.
    void menuCommandsOpenTheirPage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        QTest::newRow("N4") << "N4" << 0;
        QTest::newRow("N5") << "N5" << 1;
        QTest::newRow("N6") << "N6" << 2;
        QTest::newRow("PDF2") << "PDF2" << 3;
        QTest::newRow("N7") << "N7" << 4;
    }

    void menuCommandsOpenTheirPage()
    {
        QFETCH(QString, action);
        QFETCH(int, page);
        AppUnderTest app;
        // Starting at -1 makes the test fail if the script never runs, since no row expects that
        // page.
        int shown = -1;
        bool modal = false;
        // The script works on the window while it is open and has to close it, here with the
        // button of the page shown. What it saw is kept in the captured variables and checked
        // after trigger(). The cast relies on "frmOption" naming an OptionsDialog.
        app.dialogs.scripts[Q("frmOption")] = [&](QDialog& window) {
            auto& options = static_cast<app::OptionsDialog&>(window);
            shown = Child<QTabWidget>(options, "PageControl1")->currentIndex();
            modal = options.isModal() && QApplication::activeModalWidget() == &options;
            QTest::mouseClick(DecideButton(options, shown), Qt::LeftButton);
        };
        app.window.findChild<QAction*>(action)->trigger();
        QCOMPARE(shown, page);
        QVERIFY(modal);
        QVERIFY(!app.options.isVisible());
    }

    // One "決定" closes the whole window and keeps what was changed on
    // every page; the window keeps it until the program ends.
    void decideKeepsChangesOfEveryPage()
    {
        AppUnderTest app;
        app.dialogs.scripts[Q("frmOption")] = [](QDialog& window) {
            auto& options = static_cast<app::OptionsDialog&>(window);
            QTest::mouseClick(Child<app::RadioGroup>(options, "rgpSelNo")->Button(4),
                              Qt::LeftButton);
            Child<QTabWidget>(options, "PageControl1")->setCurrentIndex(1);
            Child<app::RadioGroup>(options, "rgpKM")->Button(1)->click();
            Child<QTabWidget>(options, "PageControl1")->setCurrentIndex(3);
            ClickCheckBox(Child<QCheckBox>(options, "ckbPDF1"));
            Child<QTabWidget>(options, "PageControl1")->setCurrentIndex(4);
            ClickCheckBox(Child<QCheckBox>(options, "ckbKaku"));
            // The field starts with "exe"; selecting it first makes the typed text replace it
            // instead of adding to it.
            Child<QLineEdit>(options, "edKaku")->selectAll();
            Type(Child<QLineEdit>(options, "edKaku"), Q("ｔｘｔ"));
            // The button of the last page alone is pressed, yet the choices made on the pages with
            // index 0, 1 and 3 must be kept as well.
            QTest::mouseClick(DecideButton(options, 4), Qt::LeftButton);
        };
        app.Action("N4")->trigger();
        QVERIFY(!app.options.isVisible());
        listing::ListingOptions read = app.options.Options();
        QCOMPARE(read.Order, listing::ListOrder::SizeDateName);
        QCOMPARE(read.Separator, listing::SeparatorKind::Comma);
        QVERIFY(read.PdfAfterList);
        QVERIFY(read.FilterByExtension);
        // The full-width letters are kept as typed, in Shift-JIS; Options() does not turn them
        // into a plain "txt".
        QCOMPARE(read.Extension, Sjis("ｔｘｔ"));

        // Shown again: the same settings.
        app.dialogs.scripts[Q("frmOption")] = [](QDialog& window) { window.close(); };
        // The new script only closes the window. With the old one still in place the check boxes
        // would be clicked a second time. Opening at another page must not reset the choices made
        // before.
        app.Action("N5")->trigger();
        QCOMPARE(Child<app::RadioGroup>(app.options, "rgpSelNo")->ItemIndex(), 4);
        QCOMPARE(Child<app::RadioGroup>(app.options, "rgpKM")->ItemIndex(), 1);
    }

    void emptyCustomSeparatorIsRefused_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("決定") << 0;
        QTest::newRow("title bar") << 1;
        QTest::newRow("Escape") << 2;
    }

    // The script tries to close twice in the same way: first with an empty separator box, which
    // must be refused, then with a separator typed in, which must succeed.
    void emptyCustomSeparatorIsRefused()
    {
        QFETCH(int, how);
        AppUnderTest app;
        bool stayedOpen = false;
        app.dialogs.scripts[Q("frmOption")] = [&](QDialog& window) {
            auto& options = static_cast<app::OptionsDialog&>(window);
            auto tryClose = [&] {
                if (how == 0)
                    QTest::mouseClick(DecideButton(options, 1), Qt::LeftButton);
                else if (how == 1)
                    options.close();
                else
                    QTest::keyClick(&options, Qt::Key_Escape);
            };
            // Without a position the click would go to the middle of the item. The point (6, 8) is
            // on the left end, which the separator box leaves free, as
            // customSeparatorBoxCoversTheBlanks checks.
            QTest::mouseClick(Child<app::RadioGroup>(options, "rgpKM")->Button(2), Qt::LeftButton,
                              {}, QPoint(6, 8));
            QCOMPARE(Child<app::RadioGroup>(options, "rgpKM")->ItemIndex(), 2);
            tryClose();
            // This has to be noted inside the script, because the second attempt closes the window
            // before trigger() is followed by any check.
            stayedOpen = options.isVisible();
            Type(Child<QLineEdit>(options, "edKM"), Q("｜"));
            tryClose();
        };
        app.Action("N5")->trigger();
        QVERIFY(stayedOpen);
        // The whole list is compared, so the successful second attempt must not have shown a
        // message of its own.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message),
                 QStringList{Q("区切り文字を指定して下さい")});
        QVERIFY(!app.options.isVisible());
        QCOMPARE(app.options.Options().Separator, listing::SeparatorKind::Custom);
        QCOMPARE(app.options.Options().CustomSeparator, Sjis("｜"));
    }

    // Another separator chosen, an empty custom text is no obstacle; and a
    // text of blanks is a valid separator.
    void otherChoicesCloseAtOnce()
    {
        AppUnderTest app;
        app.dialogs.scripts[Q("frmOption")] = [](QDialog& window) {
            auto& options = static_cast<app::OptionsDialog&>(window);
            Child<app::RadioGroup>(options, "rgpKM")->Button(2)->click();
            Child<app::RadioGroup>(options, "rgpKM")->Button(0)->click();
            QTest::mouseClick(DecideButton(options, 1), Qt::LeftButton);
        };
        app.Action("N5")->trigger();
        // The one recorded call is the options window itself; a refusal message would make it two.
        QVERIFY(app.dialogs.calls.size() == 1 && !app.options.isVisible());

        app.dialogs.scripts[Q("frmOption")] = [](QDialog& window) {
            auto& options = static_cast<app::OptionsDialog&>(window);
            Child<app::RadioGroup>(options, "rgpKM")->Button(2)->click();
            // Two blanks are enough: the check asks whether the text is empty and must not trim it
            // first.
            Type(Child<QLineEdit>(options, "edKM"), "  ");
            QTest::mouseClick(DecideButton(options, 1), Qt::LeftButton);
        };
        app.Action("N5")->trigger();
        // The recorded calls are not cleared between the two rounds, so this covers both of them.
        QCOMPARE(app.dialogs.Texts(DialogCall::Kind::Message), QStringList());
        QCOMPARE(app.options.Options().CustomSeparator, std::string("  "));
    }
};

// QTEST_MAIN supplies main() and the application object. The .moc include below it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(OptionTest)
#include "OptionTest.moc"
