#include "app/windows/MainWindow.h"

#include "app/DesktopSettings.h"
#include "app/UiTexts.h"
#include "app/document/CodeText.h"
#include "app/document/DocumentLineSource.h"
#include "app/document/PdfExportCommand.h"
#include "app/document/TextFile.h"
#include "app/document/TextFileReader.h"
#include "app/widgets/Controls.h"
#include "app/widgets/FindBar.h"
#include "app/widgets/FolderTree.h"
#include "app/widgets/PlainTextView.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/CompareWindow.h"
#include "app/windows/ListingProgressDialog.h"
#include "app/windows/OptionsDialog.h"
#include "app/windows/PdfPageDialog.h"
#include "app/windows/PrintPreviewWindow.h"
#include "export/TextLines.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"
#include "platform/Path.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace quillrow::app {
namespace {

// The header and footer fields of a list: the loaded file and its folder, or
// the listed folder.
exporter::PageFields OriginFields(const ListOrigin& origin)
{
    if (origin.From == ListOrigin::Kind::LoadedFile) {
        const std::size_t slash = origin.Path.rfind('/');
        const std::string folder =
            slash == std::string::npos ? "" : origin.Path.substr(0, slash == 0 ? 1 : slash);
        return ExportFields(NativeToDisplay(origin.Path), NativeToDisplay(folder));
    }
    if (origin.From == ListOrigin::Kind::ListedFolder)
        return ExportFields({}, NativeToDisplay(origin.Path));
    return ExportFields();
}

constexpr int kClientWidth = 442;
constexpr int kClientHeight = 269;
constexpr int kLeftPanelWidth = 185;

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
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    const std::string absolute = platform::AbsolutePath(path, "/");
    if (S_ISDIR(st.st_mode))
        return absolute;
    const std::size_t slash = absolute.rfind('/');
    return slash == 0 ? std::string("/") : absolute.substr(0, slash);
}

std::string InitialFolder()
{
    try {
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

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent) : QMainWindow(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(texts::kAppTitle);
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    // The window opens at this size, which is also its smallest; the text
    // view takes what it grows by.
    client->setMinimumSize(kClientWidth, kClientHeight);
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeLeftPanel());
    layout->addWidget(MakeTextPanel(), 1);
    setCentralWidget(client);
    textView_ =
        std::make_unique<ListingTextView>(listView_->Document(), *fileCount_, *folderCount_);
    entries_ = std::make_unique<listing::EntryStore>();

    MakeMenu();
    listView_->PassShortcutsOf({loadAndExportAction_, exportAction_, orderAction_, separatorAction_,
                                fieldsAction_, pdfOptionAction_, extensionAction_, findAction_});

    connect(volumeBox_, &VolumeComboBox::VolumeChosen, this, &MainWindow::VolumeChosen);
    connect(folderTree_, &FolderTree::FolderRefused, this, &MainWindow::ReportFolderProblem);
    const std::string remembered = RememberedFolder();
    if ((remembered.empty() || !SetStartFolder(remembered)) && !SetStartFolder(InitialFolder()))
        SetStartFolder("/");
    // Centred with its own size, which it has only once laid out, unless the
    // last run left it elsewhere.
    resize(minimumSizeHint());
    CenterOnScreen(*this);
    restoreGeometry(RememberedGeometry());
}

MainWindow::~MainWindow() = default;

FileDialogSpec MainWindow::ListSaveDialogSpec()
{
    return {texts::kListFilter, texts::kTextExtension, QString(), true};
}

FileDialogSpec MainWindow::TextOpenDialogSpec()
{
    // Any file can be loaded, under the name as typed.
    return {texts::kTextOpenFilter, QString(), QString(), true};
}

PlainTextView* MainWindow::MakeListView()
{
    listView_ = new PlainTextView;
    listView_->setObjectName(QStringLiteral("Memo1"));
    listView_->setFont(RememberedListFont().value_or(DefaultListFont()));
    listView_->setToolTip(texts::kHintTextView);
    // The drop is finished before the list command runs, so the program the
    // files were dragged from is not held up by the listing.
    connect(
        listView_, &PlainTextView::FilesDropped, this,
        [this](const QStringList& paths) { ListDroppedPath(paths); }, Qt::QueuedConnection);
    return listView_;
}

// The text view with its find bar under it; Ctrl+F opens the bar.
QWidget* MainWindow::MakeTextPanel()
{
    PlainTextView* view = MakeListView();
    findAction_ = new QAction(this);
    findAction_->setObjectName(QStringLiteral("findAction"));
    findAction_->setShortcut(QKeySequence::Find);
    connect(findAction_, &QAction::triggered, &view->Finder(), &FindBar::Open);
    addAction(findAction_);
    return view;
}

ListDocument& MainWindow::Document()
{
    return listView_->Document();
}

// A volume that cannot be opened leaves the tree where it was.
void MainWindow::VolumeChosen()
{
    const std::string volume = volumeBox_->Volume();
    if (!folderTree_->SetFolder(volume, volume)) {
        volumeBox_->FollowFolder(folderTree_->Folder());
        dialogs_.ShowMessage(this, texts::kDropFailed);
    }
}

QWidget* MainWindow::MakeLeftPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedWidth(kLeftPanelWidth);
    volumeBox_ = new VolumeComboBox(panel);
    volumeBox_->setObjectName(QStringLiteral("DriveComboBox1"));
    folderTree_ = new FolderTree(panel);
    folderTree_->setObjectName(QStringLiteral("DirectoryListBox1"));
    folderTree_->setToolTip(texts::kHintFolderTree);
    listButton_ = new QPushButton(texts::kGoButton, panel);
    listButton_->setObjectName(QStringLiteral("btnGo"));
    listButton_->setFont(UiFont(12, true));
    connect(listButton_, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { ListCurrentFolder(); }); });

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addWidget(volumeBox_);
    layout->addWidget(folderTree_, 1);
    layout->addWidget(MakeCountPanel());
    layout->addWidget(listButton_);
    return panel;
}

QWidget* MainWindow::MakeCountPanel()
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fileCount_ = MakeLabel(QStringLiteral("Label3"), QStringLiteral("0"), panel);
    fileCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    folderCount_ = MakeLabel(QStringLiteral("Label4"), QStringLiteral("0"), panel);
    folderCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    folderCount_->setFont(UiFont(12, true));
    auto* rule = new QFrame(panel);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setVerticalSpacing(2);
    grid->addWidget(MakeLabel(QStringLiteral("Label1"), texts::kFileCountCaption, panel), 0, 0);
    grid->addWidget(fileCount_, 0, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Label5"), texts::kCountUnit, panel), 0, 2);
    grid->addWidget(rule, 1, 0, 1, 3);
    grid->addWidget(MakeLabel(QStringLiteral("Label2"), texts::kFolderCountCaption, panel), 2, 0);
    grid->addWidget(folderCount_, 2, 1);
    grid->addWidget(MakeLabel(QStringLiteral("Label6"), texts::kCountUnit, panel), 2, 2);
    grid->setColumnStretch(1, 1);
    return panel;
}

void MainWindow::MakeMenu()
{
    auto action = [this](QMenu* menu, const QString& name, const QString& caption,
                         const QKeySequence& key, auto command) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        item->setShortcut(key);
        connect(item, &QAction::triggered, this, command);
        return item;
    };
    auto guarded = [this](void (MainWindow::*command)()) {
        return [this, command] { RunGuarded([this, command] { (this->*command)(); }); };
    };
    auto options = [this](OptionsDialog::Page page) {
        return [this, page] { RunGuarded([this, page] { ShowOptions(page); }); };
    };
    QMenu* file = menuBar()->addMenu(texts::kMenuFile);
    file->setObjectName(QStringLiteral("File1"));
    saveAction_ = action(file, QStringLiteral("Save1"), texts::kMenuSave, QKeySequence::Save,
                         guarded(&MainWindow::SaveListCommand));
    action(file, QStringLiteral("Compare1"), texts::kMenuCompare, {},
           guarded(&MainWindow::CompareLists));
    exitAction_ = action(file, QStringLiteral("X1"), texts::kMenuExit, {}, [this] { close(); });

    // Ctrl+P belongs to "PDF機能": a menu title cannot carry a shortcut here.
    QMenu* pdf = menuBar()->addMenu(texts::kMenuPdf);
    pdf->setObjectName(QStringLiteral("PDF1"));
    loadAndExportAction_ =
        action(pdf, QStringLiteral("N2"), texts::kMenuLoadAndExport, Qt::CTRL | Qt::Key_L,
               guarded(&MainWindow::LoadTextFileAndExport));
    exportAction_ = action(pdf, QStringLiteral("N3"), texts::kMenuExportOnly, Qt::CTRL | Qt::Key_N,
                           guarded(&MainWindow::ExportList));
    action(pdf, QStringLiteral("PrintPreview1"), texts::kMenuPrintPreview, {},
           guarded(&MainWindow::ShowPrintPreview));

    QMenu* option = menuBar()->addMenu(texts::kMenuOption);
    option->setObjectName(QStringLiteral("Option1"));
    orderAction_ = action(option, QStringLiteral("N4"), texts::kMenuOrder, Qt::CTRL | Qt::Key_A,
                          options(OptionsDialog::Page::Order));
    separatorAction_ = action(option, QStringLiteral("N5"), texts::kMenuSeparator,
                              Qt::CTRL | Qt::Key_B, options(OptionsDialog::Page::Separator));
    fieldsAction_ = action(option, QStringLiteral("N6"), texts::kMenuFields, Qt::CTRL | Qt::Key_C,
                           options(OptionsDialog::Page::Fields));
    pdfOptionAction_ = action(option, QStringLiteral("PDF2"), texts::kMenuPdfOption,
                              Qt::CTRL | Qt::Key_P, options(OptionsDialog::Page::Pdf));
    extensionAction_ = action(option, QStringLiteral("N7"), texts::kMenuExtension,
                              Qt::CTRL | Qt::Key_K, options(OptionsDialog::Page::Extension));

    fontAction_ = action(option, QStringLiteral("FontMenu"), texts::kMenuFont, {},
                         guarded(&MainWindow::ChooseListFont));

    aboutAction_ = menuBar()->addAction(texts::kMenuAbout);
    aboutAction_->setObjectName(QStringLiteral("About1"));
    connect(aboutAction_, &QAction::triggered, this, guarded(&MainWindow::ShowAbout));
}

void MainWindow::Attach(OptionsDialog& options, AboutDialog& about)
{
    options_ = &options;
    about_ = &about;
    Document().SetEncoding(options_->Options().Encoding);
}

void MainWindow::RunGuarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        dialogs_.ShowError(this, ErrorText(error));
    }
}

bool MainWindow::SetStartFolder(const std::string& folder)
{
    const std::string volume = volumeBox_->Volume();
    volumeBox_->FollowFolder(folder);
    if (folderTree_->SetFolder(folder, volumeBox_->Volume()))
        return true;
    volumeBox_->FollowFolder(folderTree_->Folder().empty() ? volume : folderTree_->Folder());
    return false;
}

bool MainWindow::OpenFolder(const QString& folder)
{
    const std::string native = ToNative(folder);
    struct stat st {};
    if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return SetStartFolder(platform::AbsolutePath(native, InitialFolder()));
}

bool MainWindow::OpenStartFolder(const QString& folder)
{
    if (OpenFolder(folder))
        return true;
    const std::string native = ToNative(folder);
    QString cause = FolderOpenProblem(native);
    if (cause.isEmpty()) // opens, but is not a folder
        cause = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    std::fprintf(stderr, "quillrow: %s: %s\n", native.c_str(), cause.toLocal8Bit().constData());
    ReportFolderProblem(folder, cause);
    return false;
}

void MainWindow::ReportFolderProblem(const QString& folder, const QString& cause)
{
    dialogs_.ShowError(this, texts::kCannotOpenFolder.arg(folder) + QStringLiteral("\n(") + cause +
                                 QLatin1Char(')'));
}

// Folders may have come and gone while the user was in another program.
void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        folderTree_->Refresh();
    QMainWindow::changeEvent(event);
}

void MainWindow::ListCurrentFolder()
{
    const std::string folder = folderTree_->Folder();
    const QString question = NativeToDisplay(folder) + QLatin1Char('\r') + texts::kAskListFolder;
    if (dialogs_.MessageDlg(this, question, QMessageBox::Information,
                            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    if (!ConfirmDiscardChanges())
        return;
    RunListing();
}

void MainWindow::RunListing()
{
    const std::string folder = folderTree_->Folder();
    Document().SetEncoding(options_->Options().Encoding);
    Document().SetOrigin(ListOrigin::Folder(folder));
    {
        ListingProgressDialog progress(dialogs_, *textView_, options_->Options(), folder, this);
        progress.KeepEntries(entries_.get());
        progress.SetStartTexts(NativeToDisplay(folder), FromCp932(listing::texts::kWaitForCensus));
        dialogs_.ExecModal(progress);
    }
    if (Document().LineCount() <= 1)
        return;
    Document().SetModified(true);
    if (options_->Options().PdfAfterList) {
        dialogs_.ShowMessage(this, texts::kAskPdfName);
        ExportLines();
    }
}

// The name Save proposes: a list of a folder is named after that folder and
// placed beside it, a loaded file keeps its own name; a text typed into an
// empty view is named after the folder tree's folder.
QString MainWindow::ProposedListName()
{
    const ListOrigin& origin = Document().Origin();
    switch (origin.From) {
    case ListOrigin::Kind::ListedFolder: return FromNative(origin.Path) + texts::kListNameSuffix;
    case ListOrigin::Kind::LoadedFile: return FromNative(origin.Path);
    case ListOrigin::Kind::None: break;
    }
    return FromNative(folderTree_->Folder()) + texts::kListNameSuffix;
}

bool MainWindow::SaveList()
{
    // An emptied list is written as an empty file, but only when the user
    // says so: both Save and the question on closing come here.
    if (Document().LineCount() == 0 &&
        dialogs_.MessageDlg(this, texts::kAskSaveEmptyList, QMessageBox::Warning,
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    FileDialogSpec spec = ListSaveDialogSpec();
    spec.InitialName = ProposedListName();
    const std::optional<QString> chosen = dialogs_.SaveFileName(this, spec);
    if (!chosen)
        return false;
    const QString path = WithDefaultExtension(*chosen, spec.DefaultExtension);
    listing::FormatOptions format;
    format.Format = listing::FormatOfFileName(ToNative(path));
    if (format.Format != listing::ListFormat::Text)
        return SaveEntries(path, format);
    const QString error = SaveTextFile(path, Document());
    if (!error.isEmpty()) {
        dialogs_.ShowError(this, error);
        return false;
    }
    Document().SetModified(false);
    return true;
}

// The list's entries in a data format; the view's text is not touched, so
// its modified mark stays.
bool MainWindow::SaveEntries(const QString& path, listing::FormatOptions format)
{
    if (!entries_->Complete()) {
        dialogs_.ShowMessage(this, texts::kNoListToSave);
        return false;
    }
    format.Encoding = options_->Options().Encoding;
    format.ByteOrderMark = true; // a UTF-8 CSV opens right in spreadsheets only with one
    format.Checksum = entries_->Checksum();
    const QString error = SaveEntriesFile(path, *entries_, format);
    if (!error.isEmpty()) {
        dialogs_.ShowError(this, error);
        return false;
    }
    return true;
}

// Save writes a list of at least one line, or an emptied list that is
// still marked modified.
void MainWindow::CompareLists()
{
    RunCompareCommand(dialogs_, this, options_->Options(), folderTree_->Folder());
}

void MainWindow::SaveListCommand()
{
    if (Document().LineCount() >= 1 || Document().IsModified())
        SaveList();
}

bool MainWindow::ConfirmClose()
{
    return ConfirmDiscardChanges();
}

// Closing, a new run and a loaded text file ask first when the view holds
// unsaved changes. "Yes" goes on only once the list is written: a cancelled
// or failed save keeps the list, and the window, as they are.
bool MainWindow::ConfirmDiscardChanges()
{
    if (!Document().IsModified())
        return true;
    switch (dialogs_.MessageDlg(this, texts::kAskSaveChanged, QMessageBox::Warning,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return SaveList();
    case QMessageBox::No: return true;
    default: return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool canClose = false;
    try {
        canClose = ConfirmClose();
    } catch (const std::exception& error) {
        dialogs_.ShowError(this, ErrorText(error));
    }
    if (canClose) {
        RememberGeometry(saveGeometry());
        RememberFolder(folderTree_->Folder());
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::ChooseListFont()
{
    if (const std::optional<QFont> font = dialogs_.ChooseFont(this, listView_->font())) {
        listView_->setFont(*font);
        RememberListFont(*font);
    }
}

void MainWindow::ExportLines()
{
    const DocumentLineSource lines(Document());
    PdfExportCommand command(dialogs_, this);
    try {
        command.Run(lines, Document().Encoding(), RememberedPageSetup(),
                    OriginFields(Document().Origin()));
    } catch (const std::exception& error) {
        dialogs_.ShowError(this, ErrorText(error));
    }
}

void MainWindow::LoadTextFileAndExport()
{
    dialogs_.ShowMessage(this, texts::kAskTextFile);
    const std::optional<QString> chosen = dialogs_.OpenFileName(this, TextOpenDialogSpec());
    if (!chosen)
        return;
    const std::string fileName = ToNative(*chosen);
    std::optional<std::string> bytes;
    try {
        bytes = ReadTextFileInWindow(this, fileName);
    } catch (const exporter::ETextFileError& error) {
        dialogs_.ShowError(this, ErrorText(error));
        return;
    }
    if (!bytes)
        return;
    const std::optional<listing::ListEncoding> encoding = EncodingForFile(*bytes);
    if (!encoding)
        return;
    std::optional<exporter::TextFileLines> lines;
    try {
        lines.emplace(*encoding == listing::ListEncoding::Utf8 ? platform::FileTextToUtf8(*bytes)
                                                               : platform::FileTextToCp932(*bytes));
    } catch (const std::bad_alloc&) {
        dialogs_.ShowError(this, ErrorText(exporter::ETextFileError(fileName, ENOMEM)));
        return;
    }
    bytes.reset();
    if (!ConfirmDiscardChanges())
        return;
    // The view now shows a file as it stands on disk: nothing to save.
    entries_->Clear();
    Document().SetEncoding(*encoding);
    Document().SetOrigin(ListOrigin::File(fileName));
    Document().SetLines(*lines);
    lines.reset();
    if (Document().LineCount() >= 1) {
        dialogs_.ShowMessage(this, texts::kAskPdfName);
        ExportLines();
    }
}

// The encoding a loaded file is shown in: the option's, unless the file is
// UTF-8 with characters that Shift-JIS has no form for and the user takes
// UTF-8 for it. Nothing when the user cancels the load.
std::optional<listing::ListEncoding> MainWindow::EncodingForFile(std::string_view bytes)
{
    const listing::ListEncoding option = options_->Options().Encoding;
    if (option == listing::ListEncoding::Utf8)
        return option;
    const std::size_t lost = CharactersWithoutCp932Form(bytes);
    if (lost == 0)
        return option;
    switch (dialogs_.MessageDlg(this, texts::kAskUtf8ForFile.arg(lost), QMessageBox::Warning,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return listing::ListEncoding::Utf8;
    case QMessageBox::No: return option;
    default: return std::nullopt;
    }
}

void MainWindow::ExportList()
{
    if (Document().LineCount() == 0)
        return;
    dialogs_.ShowMessage(this, texts::kAskPdfName);
    ExportLines();
}

// The export's pages before its save dialog; "PDF出力..." goes on to it.
void MainWindow::ShowPrintPreview()
{
    const std::size_t count = Document().LineCount();
    if (count == 0)
        return;
    PrintPreviewWindow preview(count, TextViewLineFetcher(Document()), Document().Encoding(),
                               RememberedPageSetup(), OriginFields(Document().Origin()), this);
    dialogs_.ExecModal(preview);
    if (preview.result() == QDialog::Accepted)
        ExportLines();
}

// A new encoding chosen in the options applies to the list shown from then
// on, as it does to the next run.
void MainWindow::ShowOptions(OptionsDialog::Page page)
{
    const listing::ListEncoding before = options_->Options().Encoding;
    options_->ShowPage(page);
    dialogs_.ExecModal(*options_);
    const listing::ListEncoding after = options_->Options().Encoding;
    if (after != before)
        Document().SetEncoding(after);
}

void MainWindow::ShowAbout()
{
    dialogs_.ExecModal(*about_);
}

void MainWindow::ListDroppedPath(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const std::string folder = FolderOfDropped(ToNative(paths.front()));
    if (folder.empty() || !SetStartFolder(folder)) {
        dialogs_.ShowMessage(this, texts::kDropFailed);
        return;
    }
    try {
        ListCurrentFolder();
    } catch (const std::exception&) {
        dialogs_.ShowMessage(this, texts::kDropFailed);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalPaths(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The drop is finished before the list command runs, so the program the
// files were dragged from is not held up by the listing.
void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPaths(*event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this, [this, paths] { ListDroppedPath(paths); }, Qt::QueuedConnection);
}

} // namespace quillrow::app
