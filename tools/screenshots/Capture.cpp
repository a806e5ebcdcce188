// Shows the program's windows on a real (virtual) screen and saves a picture
// of each: the main window after a listing, the options window's five pages,
// the progress window complete and stopped, the selection window, the about
// box, the PDF progress window and one of the program's message boxes.
//
//   quillrow-screenshots OUTDIR     (run under Xvfb by capture.sh)

#include "app/ScriptedDialogs.h"
#include "app/Startup.h"
#include "app/UiTexts.h"
#include "app/widgets/Controls.h"
#include "app/widgets/FindBar.h"
#include "app/widgets/PlainTextView.h"
#include "app/widgets/ReportView.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/FolderSelectionDialog.h"
#include "app/windows/ListingProgressDialog.h"
#include "app/windows/MainWindow.h"
#include "app/windows/OptionsDialog.h"
#include "app/windows/PdfExportProgressWindow.h"
#include "app/windows/PdfPageDialog.h"
#include "app/windows/PrintPreviewWindow.h"
#include "app/windows/UnreadableNoticeDialog.h"
#include "platform/CodePage.h"
#include "report/PRGridPanel.h"
#include "report/PRLayoutPanel.h"
#include "report/PRPage.h"
#include "report/PRText.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace quillrow;
using quillrow::testing::Child;

namespace {

QString gOut;
int gFailures = 0;

// What is on the screen where the window is, once it has been drawn.
void Capture(QWidget& window, const QString& name)
{
    window.raise();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        ++gFailures;
    QTest::qWait(150);
    const QRect frame = window.frameGeometry();
    const QPixmap shot = window.screen()->grabWindow(0).copy(frame);
    const QString path = gOut + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++gFailures;
    }
    std::printf("%s\n", qPrintable(path));
}

void File(const std::filesystem::path& path, std::size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// A project folder as a Japanese office might keep it.
std::filesystem::path MakeTree(const std::filesystem::path& base)
{
    const auto root = base / "2024年度_営業資料";
    File(root / "見積書_株式会社サンプル.xlsx", 48213);
    File(root / "議事録_第3回定例会議.docx", 27004);
    File(root / "README.txt", 812);
    File(root / "予算案（改訂版）.pdf", 391022);
    File(root / "画像" / "製品写真_正面.jpg", 1843200);
    File(root / "画像" / "製品写真_側面.jpg", 1702311);
    File(root / "画像" / "ロゴ.png", 20480);
    File(root / "データ" / "売上集計_2024上期.csv", 96120);
    File(root / "データ" / "顧客一覧.csv", 15330);
    File(root / "データ" / "バックアップ" / "売上集計_2023.csv", 88111);
    File(root / "古い版" / "見積書_旧.xls", 31744);
    return root;
}

class CaptureDialogs : public testing::ScriptedDialogs {
public:
    void ShowMessage(QWidget* parent, const QString& text) override
    {
        real_.ShowMessage(parent, text);
    }
    QMessageBox::StandardButton MessageDlg(QWidget* parent, const QString& text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override
    {
        if (captureQuestions_.isEmpty())
            return testing::ScriptedDialogs::MessageDlg(parent, text, icon, buttons);
        const QString name = captureQuestions_.takeFirst();
        // Capture the real box, then answer it with its first button.
        QTimer::singleShot(0, [name] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            Capture(*box, name);
            box->buttons().front()->click();
        });
        return real_.MessageDlg(parent, text, icon, buttons);
    }

    QStringList captureQuestions_;

private:
    app::QtDialogs real_;
};

void CaptureProgress(testing::ScriptedDialogs& dialogs, const QString& name, bool stop)
{
    dialogs.scripts[QStringLiteral("Form2")] = [name, stop](QDialog& window) {
        auto& form = static_cast<app::ListingProgressDialog&>(window);
        QObject::connect(&form, &app::ListingProgressDialog::JobFinished, &form, [&form, name] {
            QTimer::singleShot(0, &form, [&form, name] {
                Capture(form, name);
                QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
            });
        });
        if (stop)
            QTest::mouseClick(Child<QPushButton>(form, "Button1"), Qt::LeftButton);
    };
}

// A report page in the design view, at 100 %: nested panels, text items in
// a fixed and a proportional face, and a grid panel of 3 x 2 cells.
void CaptureReportDesign()
{
    using namespace quillrow::report;
    TPRPage page;
    page.SetName("PRPage1");
    auto* outer = Control::Place(std::make_unique<TPRLayoutPanel>(), page);
    outer->SetName("PRLayoutPanel1");
    outer->SetBounds(40, 60, 500, 300);
    auto* text = Control::Place(std::make_unique<TPRText>(), *outer);
    text->SetName("PRText1");
    text->SetBounds(10, 30, 230, 120);
    text->SetLines({platform::Utf8ToCp932("検索指定ディレクトリ： /home/user"),
                    platform::Utf8ToCp932("/home/user/2024年度_営業資料"),
                    platform::Utf8ToCp932("\tREADME.txt\t2024/01/02 3:04:05\t812")});
    auto* inner = Control::Place(std::make_unique<TPRLayoutPanel>(), *outer);
    inner->SetName("PRLayoutPanel2");
    inner->SetBounds(260, 20, 220, 250);
    auto* wrapped = Control::Place(std::make_unique<TPRText>(), *inner);
    wrapped->SetName("PRText2");
    wrapped->SetBounds(10, 40, 200, 190);
    wrapped->SetFontName(fnPGothic);
    wrapped->SetFontSize(11);
    wrapped->SetWordWrap(true);
    wrapped->SetLines({platform::Utf8ToCp932(
        "A proportional face with word wrap: lines break at the last space before the edge, "
        "as the PDF breaks them. 日本語も 空白で 区切れば 折り返します。")});
    auto* grid = Control::Place(std::make_unique<TPRGridPanel>(), page);
    grid->SetName("PRGridPanel1");
    grid->SetBounds(40, 400, 480, 240);
    grid->SetColCount(3);
    grid->SetRowCount(2);
    grid->ChildPanel().SetName("ChildPanel");
    auto* cell = Control::Place(std::make_unique<TPRText>(), *grid);
    cell->SetName("PRText3");
    cell->SetBounds(8, 24, 140, 80);
    cell->SetFontName(fnArial);
    cell->SetFontSize(10);
    cell->SetLines({platform::Utf8ToCp932("Item"), platform::Utf8ToCp932("Quantity 12")});

    app::ReportView view;
    view.SetPage(&page);
    view.SetDesignView(true);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        ++gFailures;
    const QString path = gOut + QStringLiteral("/report-design.png");
    if (!view.grab().save(path))
        ++gFailures;
    std::printf("%s\n", qPrintable(path));
    view.SetDesignView(false);
    const QString printed = gOut + QStringLiteral("/report-print.png");
    if (!view.grab().save(printed))
        ++gFailures;
    std::printf("%s\n", qPrintable(printed));
}

// The export's preview of the list in the text view, as the window shows it.
void CapturePreview(const app::PlainTextView& memo)
{
    app::PrintPreviewWindow preview(memo.Document().LineCount(),
                                    app::TextViewLineFetcher(memo.Document()));
    preview.resize(900, 760);
    preview.show();
    Capture(preview, QStringLiteral("preview"));
    preview.findChild<QCheckBox*>(QStringLiteral("designView"))->setChecked(true);
    preview.findChild<QComboBox*>(QStringLiteral("zoom"))->setCurrentIndex(1);
    Capture(preview, QStringLiteral("preview-design"));
}

// A UTF-8 list's preview with names outside code page 932, a page setup's
// preview (A4, header, page numbers, wrapping) and the page setup window.
void CapturePageSetups()
{
    const std::vector<std::string> lines = {
        "検索指定ディレクトリ： /home/user/名前いろいろ",
        "/home/user/名前いろいろ",
        "\tcafé.txt\t2024/01/02 3:04:05\t812",
        "\temoji 😀.txt\t2024/01/02 3:04:05\t9",
        "\tbad\xEF\xBF\xBDname.bin\t2024/01/02 3:04:05\t77",
        "\tΕλληνικά Русский 한국어 𠮷野家.txt\t2024/01/02 3:04:05\t1024",
        "\t長い名前：" + std::string(40, 'w') + "、とても長いファイル名のつづき（その二）。.txt"};
    const auto fetch = [&lines](std::size_t first, std::size_t count) {
        return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                        lines.begin() + static_cast<std::ptrdiff_t>(first + count));
    };
    app::PrintPreviewWindow utf8(lines.size(), fetch, listing::ListEncoding::Utf8, {}, {});
    utf8.resize(900, 760);
    utf8.show();
    utf8.findChild<QComboBox*>(QStringLiteral("zoom"))->setCurrentIndex(2);
    Capture(utf8, QStringLiteral("preview-utf8"));

    exporter::PageSetup setup;
    setup.Paper = exporter::Paper::A4;
    setup.Header = "{folder}\t{date}";
    setup.Footer = "{page} / {pages}";
    setup.Wrap = true;
    app::PrintPreviewWindow page(lines.size(), fetch, listing::ListEncoding::Utf8, setup,
                                 {"list.txt", "/home/user/名前いろいろ", "2024/05/06 07:08"});
    page.resize(900, 760);
    page.show();
    Capture(page, QStringLiteral("preview-page-setup"));
    app::PdfPageDialog dialog(setup);
    dialog.show();
    Capture(dialog, QStringLiteral("pdf-page-setup"));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillrow-screenshots OUTDIR\n");
        return 2;
    }
    const app::PdfWriterRegistration pdfWriter;
    // The pictures show the defaults: no font or window place of the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    app::PrepareApplication(application);
    gOut = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(gOut);

    const auto base = std::filesystem::temp_directory_path() / "quillrow-screenshots";
    std::filesystem::remove_all(base);
    const std::string root = MakeTree(base).string();

    CaptureDialogs dialogs;
    app::Program program(dialogs);
    app::MainWindow& form = program.Main();
    form.show();
    form.SetStartFolder(root);
    Capture(form, QStringLiteral("main-start"));

    // The list question as the real message box shows it, then the
    // selection window and the finished progress window.
    dialogs.captureQuestions_ << QStringLiteral("question-list");
    dialogs.scripts[QStringLiteral("Form3")] = [](QDialog& window) {
        auto& selection = static_cast<app::FolderSelectionDialog&>(window);
        Capture(*selection.parentWidget(), QStringLiteral("progress-running"));
        Capture(selection, QStringLiteral("selection"));
        QTest::mouseClick(Child<QPushButton>(selection, "Button1"), Qt::LeftButton);
    };
    CaptureProgress(dialogs, QStringLiteral("progress-complete"), false);
    QTest::mouseClick(Child<QPushButton>(form, "btnGo"), Qt::LeftButton);
    Capture(form, QStringLiteral("main-listed"));
    CapturePreview(*Child<app::PlainTextView>(form, "Memo1"));
    CapturePageSetups();

    // Maximised with the list, then with the find bar on a match.
    // Without a window manager (Xvfb) maximising is taking the whole screen.
    const QRect normal = form.geometry();
    form.setGeometry(form.screen()->availableGeometry());
    QTest::qWait(200);
    Capture(form, QStringLiteral("main-maximised"));
    Child<QAction>(form, "findAction")->trigger();
    Child<QLineEdit>(form, "findText")->setText(QStringLiteral("営業"));
    Child<app::FindBar>(form, "findBar")->FindNext();
    Capture(form, QStringLiteral("main-find"));
    form.setGeometry(normal);

    // Stopped at once: the stop question answered OK.
    dialogs.scripts[QStringLiteral("Form3")] = [](QDialog& window) { window.close(); };
    dialogs.captureQuestions_ << QStringLiteral("question-list-2")
                              << QStringLiteral("question-stop");
    CaptureProgress(dialogs, QStringLiteral("progress-incomplete"), true);
    QTest::mouseClick(Child<QPushButton>(form, "btnGo"), Qt::LeftButton);

    // Every page of the options window.
    app::OptionsDialog& options = program.Options();
    for (int page = 0; page <= static_cast<int>(app::OptionsDialog::Page::Filters); ++page) {
        options.ShowPage(static_cast<app::OptionsDialog::Page>(page));
        if (page == 1)
            Child<app::RadioGroup>(options, "rgpKM")->Button(2)->click();
        options.show();
        Capture(options, QStringLiteral("options-page%1").arg(page));
        options.hide();
    }

    program.About().show();
    Capture(program.About(), QStringLiteral("about"));
    program.About().hide();

    // The notice after a run that could not read some folders and files,
    // with its full list shown.
    listing::UnreadableReport unreadable;
    unreadable.Folders = 2;
    unreadable.Files = 1;
    unreadable.Entries = {{"/srv/share/経理/2023", EACCES, true},
                          {"/srv/share/lost+found", EACCES, true},
                          {"/srv/share/営業/見積.xlsx", EIO, false}};
    app::UnreadableNoticeDialog notice(unreadable, &form);
    notice.show();
    Capture(notice, QStringLiteral("unreadable-notice"));
    QTest::mouseClick(Child<QPushButton>(notice, "unreadableDetailsButton"), Qt::LeftButton);
    notice.adjustSize();
    Capture(notice, QStringLiteral("unreadable-notice-details"));
    notice.hide();

    app::PdfExportProgressWindow pdfProgress(&form);
    pdfProgress.Begin();
    pdfProgress.SetMaximum(200);
    pdfProgress.SetPosition(91);
    pdfProgress.Refresh();
    Capture(pdfProgress, QStringLiteral("pdf-progress"));
    pdfProgress.End();

    // The real save dialog of the list, as Save shows it.
    QTimer::singleShot(300, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            Capture(*dialog, QStringLiteral("save-dialog"));
            dialog->close();
        }
    });
    app::FileDialogSpec save = app::MainWindow::ListSaveDialogSpec();
    save.InitialName = QString::fromStdString(root) + app::texts::kListNameSuffix;
    app::QtDialogs().SaveFileName(&form, save);

    // The close question (the list is modified after a run).
    dialogs.captureQuestions_ << QStringLiteral("question-close");
    dialogs.answers = {QMessageBox::Cancel};
    Child<app::PlainTextView>(form, "Memo1")->Document().SetModified(true);
    form.close();

    CaptureReportDesign();

    std::filesystem::remove_all(base);
    return gFailures == 0 ? 0 : 1;
}
