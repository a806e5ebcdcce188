/*
 * Builds the main window and turns its buttons, menus and file drops into listing runs, saved
 * lists and PDF exports. The folder open in DirectoryListBox1 is the input of a run; ListFolder
 * shows the progress window, the run writes through textView_ into Memo1, and saving and exporting
 * read the lines back from there. The modified flag of Memo1's document decides whether closing
 * asks to save. Menu commands and the start button pass through Guarded, which turns exceptions
 * into error boxes. Attach has to supply the option and about windows before any command uses
 * them.
 */
#include "app/Main.h"

#include "app/CodeText.h"
#include "app/Controls.h"
#include "app/FolderTree.h"
#include "app/Option.h"
#include "app/PrgBar.h"
#include "app/TextFile.h"
#include "app/ToPdf.h"
#include "app/UiTexts.h"
#include "app/Ver.h"
#include "export/TextLines.h"
#include "listing/Cancel.h"
#include "listing/ListingTexts.h"
#include "platform/Path.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <sys/stat.h>

namespace quillrow::app {
namespace {

constexpr int kClientWidth = 442;
constexpr int kClientHeight = 269;
constexpr int kLeftPanelWidth = 185;

// Paths are kept as bytes in the file system's encoding outside Qt; FromNative is the way back.
std::string ToNative(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromNative(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// The folder to list for a dropped path: the folder itself, or the folder
// that holds the file. Empty when the path cannot be examined.
std::string FolderOfDropped(const std::string& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder and a dangling link as
    // a path that cannot be examined.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    const std::string absolute = platform::AbsolutePath(path, "/");
    if (S_ISDIR(st.st_mode))
        return absolute;
    const std::size_t slash = absolute.rfind('/');
    // "/a/b.txt" has its last slash at 2 and gives "/a". For "/b.txt" the slash is at 0 and substr
    // would give an empty string, which callers take as failure, so the root is named outright.
    return slash == 0 ? std::string("/") : absolute.substr(0, slash);
}

std::string InitialFolder()
{
    try {
        // The current folder can be gone or unreadable at start; the home folder then takes its
        // place.
        return platform::CurrentFolder();
    } catch (const std::exception&) {
        return ToNative(QDir::homePath());
    }
}

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Web addresses and other non-local URLs are skipped. The drag and drop handlers read an empty
// result as "not a file drop".
QStringList LocalPaths(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

TForm1::TForm1(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      SaveDialog1{texts::kListFilter, texts::kTextExtension, QString(), true},
      OpenDialog1{texts::kTextOpenFilter, texts::kTextExtension, QString(), true},
      dialogs_(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(texts::kAppTitle);
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeLeftPanel());
    layout->addWidget(MakeMemo(), 1);
    setCentralWidget(client);
    // Has to follow the two panel calls above: they create Memo1, Label3 and Label4, which are
    // bound here by reference.
    textView_ = std::make_unique<MemoTextView>(*Memo1, *Label3, *Label4);

    MakeMenu();
    // Qualified because the local variable layout hides the member function. The constraint ties
    // the window to its size hint, so the user cannot resize it.
    QMainWindow::layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(DriveComboBox1, &TDriveComboBox::DriveChosen, this, &TForm1::DriveChosen);
    // The root is the fallback when the initial folder cannot be opened, so the tree still has
    // something to show.
    if (!SetStartFolder(InitialFolder()))
        SetStartFolder("/");
    CenterOnScreen(*this);
}

TForm1::~TForm1() = default;

QPlainTextEdit* TForm1::MakeMemo()
{
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(UiFont(12));
    // Tab stops every eight average characters keep the columns of a list close together.
    Memo1->setTabStopDistance(8 * Memo1->fontMetrics().averageCharWidth());
    Memo1->setToolTip(texts::kHintMemo);
    // The viewport is a widget of its own that receives mouse and drop events, while keys go to
    // Memo1. Tooltip and event filter are therefore set on both.
    Memo1->viewport()->setToolTip(texts::kHintMemo);
    Memo1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
    return Memo1;
}

// A volume that cannot be opened leaves the tree where it was.
void TForm1::DriveChosen()
{
    const std::string drive = DriveComboBox1->Drive();
    // The drive serves as both the folder to open and the drive it belongs to. On failure the box
    // is set back to the folder the tree still shows, so the two do not disagree.
    if (!DirectoryListBox1->SetDirectory(drive, drive)) {
        DriveComboBox1->FollowFolder(DirectoryListBox1->Directory());
        dialogs_.ShowMessage(this, texts::kDropFailed);
    }
}

QWidget* TForm1::MakeLeftPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedWidth(kLeftPanelWidth);
    DriveComboBox1 = new TDriveComboBox(panel);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DirectoryListBox1 = new TDirectoryListBox(panel);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setToolTip(texts::kHintFolderTree);
    btnGo = new QPushButton(texts::kGoButton, panel);
    btnGo->setObjectName(QStringLiteral("btnGo"));
    btnGo->setFont(UiFont(12, true));
    connect(btnGo, &QPushButton::clicked, this, [this] { Guarded(&TForm1::btnGoClick); });

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addWidget(DriveComboBox1);
    layout->addWidget(DirectoryListBox1, 1);
    layout->addWidget(MakeCountPanel());
    layout->addWidget(btnGo);
    return panel;
}

QWidget* TForm1::MakeCountPanel()
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label3 = MakeLabel(QStringLiteral("Label3"), QStringLiteral("0"), panel);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4 = MakeLabel(QStringLiteral("Label4"), QStringLiteral("0"), panel);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setFont(UiFont(12, true));
    auto* rule = new QFrame(panel);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setVerticalSpacing(2);
    grid->addWidget(MakeLabel(QStringLiteral("Label1"), texts::kFileCountCaption, panel), 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Label5"), texts::kCountUnit, panel), 0, 2);
    grid->addWidget(rule, 1, 0, 1, 3);
    grid->addWidget(MakeLabel(QStringLiteral("Label2"), texts::kFolderCountCaption, panel), 2, 0);
    grid->addWidget(Label4, 2, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Label6"), texts::kCountUnit, panel), 2, 2);
    grid->setColumnStretch(1, 1);
    return panel;
}

void TForm1::MakeMenu()
{
    // Makes a menu entry that runs its command through Guarded. The command is a member pointer
    // captured by value, as the lambda outlives this call; an empty key sequence means no
    // shortcut.
    auto action = [this](QMenu* menu, const QString& name, const QString& caption,
                         const QKeySequence& key, void (TForm1::*command)()) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        item->setShortcut(key);
        connect(item, &QAction::triggered, this, [this, command] { Guarded(command); });
        return item;
    };
    QMenu* file = menuBar()->addMenu(texts::kMenuFile);
    file->setObjectName(QStringLiteral("File1"));
    Save1 = action(file, QStringLiteral("Save1"), texts::kMenuSave, {}, &TForm1::Save1Click);
    X1 = action(file, QStringLiteral("X1"), texts::kMenuExit, {}, &TForm1::X1Click);

    // Ctrl+P belongs to "PDF機能": a menu title cannot carry a shortcut here.
    QMenu* pdf = menuBar()->addMenu(texts::kMenuPdf);
    pdf->setObjectName(QStringLiteral("PDF1"));
    N2 = action(pdf, QStringLiteral("N2"), texts::kMenuLoadAndExport, Qt::CTRL | Qt::Key_L,
                &TForm1::N2Click);
    N3 = action(pdf, QStringLiteral("N3"), texts::kMenuExportOnly, Qt::CTRL | Qt::Key_N,
                &TForm1::N3Click);

    QMenu* option = menuBar()->addMenu(texts::kMenuOption);
    option->setObjectName(QStringLiteral("Option1"));
    N4 = action(option, QStringLiteral("N4"), texts::kMenuOrder, Qt::CTRL | Qt::Key_A,
                &TForm1::N4Click);
    N5 = action(option, QStringLiteral("N5"), texts::kMenuSeparator, Qt::CTRL | Qt::Key_B,
                &TForm1::N5Click);
    N6 = action(option, QStringLiteral("N6"), texts::kMenuFields, Qt::CTRL | Qt::Key_C,
                &TForm1::N6Click);
    PDF2 = action(option, QStringLiteral("PDF2"), texts::kMenuPdfOption, Qt::CTRL | Qt::Key_P,
                  &TForm1::PDF2Click);
    N7 = action(option, QStringLiteral("N7"), texts::kMenuExtension, Qt::CTRL | Qt::Key_K,
                &TForm1::N7Click);

    About1 = menuBar()->addAction(texts::kMenuAbout);
    About1->setObjectName(QStringLiteral("About1"));
    connect(About1, &QAction::triggered, this, [this] { Guarded(&TForm1::About1Click); });
}

// Keeps bare pointers and takes no ownership: both windows must outlive this one's use of them.
void TForm1::Attach(TfrmOption& options, TAboutBox& about)
{
    options_ = &options;
    about_ = &about;
}

// Qt does not support exceptions that leave a slot, so commands started by signals are caught
// here. Types not derived from std::exception still pass through.
void TForm1::Guarded(void (TForm1::*command)())
{
    try {
        (this->*command)();
    } catch (const std::exception& error) {
        dialogs_.ShowError(this, MessageText(error.what()));
    }
}

bool TForm1::SetStartFolder(const std::string& folder)
{
    const std::string drive = DriveComboBox1->Drive();
    // The drive box moves first, because the tree needs the drive that goes with the new folder.
    DriveComboBox1->FollowFolder(folder);
    if (DirectoryListBox1->SetDirectory(folder, DriveComboBox1->Drive()))
        return true;
    // Undoes the move above: back to the folder the tree still shows or, when it has none yet, as
    // on the first call at start, to the drive noted on entry.
    DriveComboBox1->FollowFolder(
        DirectoryListBox1->Directory().empty() ? drive : DirectoryListBox1->Directory());
    return false;
}

void TForm1::btnGoClick()
{
    // The progress window's button leaves this flag raised, even when it only closes a finished
    // run; uncleared, it would carry over into the new one.
    listing::CancelRequested.store(false);
    const std::string folder = DirectoryListBox1->Directory();
    const QString question = NativeToDisplay(folder) + QLatin1Char('\r') + texts::kAskListFolder;
    if (dialogs_.MessageDlg(this, question, QMessageBox::Information,
                            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    ListFolder();
}

void TForm1::ListFolder()
{
    const std::string folder = DirectoryListBox1->Directory();
    {
        // The block destroys the progress window before the view is checked and the PDF question
        // appears.
        TForm2 progress(dialogs_, *textView_, options_->Options(), folder, this);
        progress.lbDir->setText(NativeToDisplay(folder));
        progress.lbFile->setText(FromCp932(listing::texts::kWaitForCensus));
        dialogs_.ExecModal(progress);
    }
    // A view with at most one line counts as no list: it is neither marked for saving nor offered
    // for export.
    if (MemoLineCount(*Memo1) <= 1)
        return;
    // Set explicitly, so FormCloseQuery asks to save the new list whatever state the run left the
    // flag in.
    Memo1->document()->setModified(true);
    if (options_->Options().PdfAfterList) {
        dialogs_.ShowMessage(this, texts::kAskPdfName);
        RunPdfExport();
    }
}

// Returns true only once the file is written; FormCloseQuery relies on that to decide whether the
// window may close. A cancelled dialog and a write error both give false and leave the modified
// flag as it was.
bool TForm1::SaveList()
{
    // Works on a copy, so the suggested name is built afresh from the current folder each time and
    // SaveDialog1 stays unchanged.
    FileDialogSpec spec = SaveDialog1;
    spec.InitialName = FromNative(DirectoryListBox1->Directory()) + texts::kListNameSuffix;
    const std::optional<QString> chosen = dialogs_.SaveFileName(this, spec);
    if (!chosen)
        return false;
    const QString error =
        SaveTextFile(WithDefaultExtension(*chosen, spec.DefaultExtension), MemoLines(*Memo1));
    if (!error.isEmpty()) {
        dialogs_.ShowError(this, error);
        return false;
    }
    Memo1->document()->setModified(false);
    return true;
}

void TForm1::Save1Click()
{
    if (MemoLineCount(*Memo1) >= 1)
        SaveList();
}

void TForm1::X1Click()
{
    // Goes through closeEvent, so the menu asks about an unsaved list just as the window's close
    // button does.
    close();
}

// Closing with an unsaved list asks first. "Yes" closes only once the list
// is written: a cancelled or failed save keeps the window, and the list, open.
bool TForm1::FormCloseQuery()
{
    if (!Memo1->document()->isModified())
        return true;
    switch (dialogs_.MessageDlg(this, texts::kAskSaveChanged, QMessageBox::Warning,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return SaveList();
    case QMessageBox::No: return true;
    // Cancel and a dismissed box both keep the window open.
    default: return false;
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Starts as false, so an exception during the question or the save keeps the window and its
    // list. The result is needed here, which is why Guarded is not used.
    bool canClose = false;
    try {
        canClose = FormCloseQuery();
    } catch (const std::exception& error) {
        dialogs_.ShowError(this, MessageText(error.what()));
    }
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TForm1::RunPdfExport()
{
    // The export works on a copy of the lines taken now, not on the live view.
    const std::vector<std::string> lines = MemoLines(*Memo1);
    TfmPrePDF export_(dialogs_, this);
    try {
        export_.FormCreate(lines);
    } catch (const std::exception& error) {
        // Caught here rather than in Guarded, so that PdfErrorText words the message.
        dialogs_.ShowError(this, PdfErrorText(error));
    }
}

void TForm1::N2Click()
{
    dialogs_.ShowMessage(this, texts::kAskTextFile);
    const std::optional<QString> chosen = dialogs_.OpenFileName(this, OpenDialog1);
    if (!chosen)
        return;
    std::vector<std::string> lines;
    try {
        // The file is read in full before the view is touched, so a failed load leaves the text on
        // show as it was. Other exceptions go on to Guarded.
        lines = exporter::LoadTextFileLines(ToNative(*chosen));
    } catch (const exporter::ETextFileError& error) {
        dialogs_.ShowError(this, MessageText(error.what()));
        return;
    }
    // The view now shows a file as it stands on disk: nothing to save.
    SetMemoLines(*Memo1, lines);
    // An empty file replaces the view's text but is not offered for export.
    if (MemoLineCount(*Memo1) >= 1) {
        dialogs_.ShowMessage(this, texts::kAskPdfName);
        RunPdfExport();
    }
}

void TForm1::N3Click()
{
    if (MemoLineCount(*Memo1) == 0)
        return;
    dialogs_.ShowMessage(this, texts::kAskPdfName);
    RunPdfExport();
}

void TForm1::ShowOptions(int page)
{
    // The page is chosen before the window opens. The same window object serves every option
    // command, and ExecModal returns when it is closed.
    options_->ShowPage(static_cast<TfrmOption::Page>(page));
    dialogs_.ExecModal(*options_);
}

void TForm1::N4Click()
{
    ShowOptions(TfrmOption::OrderPage);
}

void TForm1::N5Click()
{
    ShowOptions(TfrmOption::SeparatorPage);
}

void TForm1::N6Click()
{
    ShowOptions(TfrmOption::FieldsPage);
}

void TForm1::PDF2Click()
{
    ShowOptions(TfrmOption::PdfPage);
}

void TForm1::N7Click()
{
    ShowOptions(TfrmOption::ExtensionPage);
}

void TForm1::About1Click()
{
    dialogs_.ExecModal(*about_);
}

void TForm1::WMDropFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // Only the first of several dropped paths is used; one run lists one folder.
    const std::string folder = FolderOfDropped(ToNative(paths.front()));
    // The empty check comes first, so SetStartFolder is never given an empty path. If the folder
    // cannot be opened, it has already put the drive box back.
    if (folder.empty() || !SetStartFolder(folder)) {
        dialogs_.ShowMessage(this, texts::kDropFailed);
        return;
    }
    try {
        // Still asks before listing, as a click on the start button does. This call comes from the
        // event loop and not through Guarded, so it needs its own catch.
        btnGoClick();
    } catch (const std::exception&) {
        dialogs_.ShowMessage(this, texts::kDropFailed);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Other drags are left unaccepted, so they cannot be dropped on the window.
    if (!LocalPaths(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The drop is finished before the list command runs, so the program the
// files were dragged from is not held up by the listing.
void TForm1::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPaths(*event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // The paths are captured by value, since the event and its data no longer exist when the
    // queued call runs.
    QMetaObject::invokeMethod(
        this, [this, paths] { WMDropFiles(paths); }, Qt::QueuedConnection);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The menu's shortcuts come before the text view's own keys (Ctrl+A,
    // Ctrl+C, Ctrl+K, ...), as the menu shows them.
    if (watched == Memo1 && event->type() == QEvent::ShortcutOverride) {
        // A widget that accepts ShortcutOverride keeps the key for itself. Ignoring the event and
        // returning true hides it from the text view, so Ctrl+A reaches N4 instead of selecting
        // all the text.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* item : {N2, N3, N4, N5, N6, PDF2, N7}) {
            if (item->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    // File drops on the text view list the folder; other drops edit the text.
    if (watched == Memo1->viewport()) {
        const auto type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
            // The drag enter and drag move events derive from QDropEvent, so this cast holds for
            // all three types.
            auto* drop = static_cast<QDropEvent*>(event);
            if (!LocalPaths(*drop->mimeData()).isEmpty()) {
                // Enter and move are only accepted, to keep the drag alive over the view; the drop
                // itself takes the same path as one on the window. Returning true keeps the view
                // from inserting the paths as text.
                if (type == QEvent::Drop)
                    dropEvent(drop);
                else
                    drop->acceptProposedAction();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace quillrow::app
