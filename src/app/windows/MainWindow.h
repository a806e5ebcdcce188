#pragma once

// The main window: volumes box and folder tree on the left, the list's text
// view on the right, the list command, Save, the PDF commands and the option
// commands in its menu.

#include "app/Dialogs.h"
#include "app/widgets/ListingTextView.h"
#include "app/windows/OptionsDialog.h"
#include "listing/EntryStore.h"
#include "listing/ListFormat.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;

namespace quillrow::app {

class AboutDialog;
class ListDocument;
class FolderTree;
class PlainTextView;
class VolumeComboBox;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The options window and the about box are made after the main window.
    void Attach(OptionsDialog& options, AboutDialog& about);

    // Makes a folder current in the folder tree, the volumes box following.
    bool SetStartFolder(const std::string& folder);
    // The same for a folder named on the command line, relative to the
    // current folder; false, and nothing changed, when it cannot be opened.
    bool OpenFolder(const QString& folder);
    // OpenFolder for the folder the program was started with: a folder that
    // cannot be opened is reported in the window and on standard error.
    bool OpenStartFolder(const QString& folder);

    // The settings of the list's save dialog and of the text file's open dialog.
    static FileDialogSpec ListSaveDialogSpec();
    static FileDialogSpec TextOpenDialogSpec();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* MakeLeftPanel();
    QWidget* MakeTextPanel();
    PlainTextView* MakeListView();
    QWidget* MakeCountPanel();
    void MakeMenu();
    void VolumeChosen();
    void ChooseListFont();
    void ReportFolderProblem(const QString& folder, const QString& cause);
    void RunGuarded(const std::function<void()>& command);

    // Menu and button commands.
    void ListCurrentFolder();
    void SaveListCommand();
    void CompareLists();
    void LoadTextFileAndExport();
    void ExportList();
    void ShowPrintPreview();
    void ShowOptions(OptionsDialog::Page page);
    void ShowAbout();

    // A file or folder dropped on the window: lists that folder, or the
    // file's folder. Only the first path counts.
    void ListDroppedPath(const QStringList& paths);
    // Whether the window may close; asks to save a modified list.
    bool ConfirmClose();
    // Whether the view's text may be replaced or dropped; asks to save it
    // when it is modified.
    bool ConfirmDiscardChanges();

    void RunListing();
    bool SaveList();
    bool SaveEntries(const QString& path, listing::FormatOptions format);
    QString ProposedListName();
    void ExportLines();
    std::optional<listing::ListEncoding> EncodingForFile(std::string_view bytes);
    ListDocument& Document();

    Dialogs& dialogs_;
    VolumeComboBox* volumeBox_;
    FolderTree* folderTree_;
    PlainTextView* listView_;
    QLabel* fileCount_;
    QLabel* folderCount_;
    QPushButton* listButton_;
    QAction* saveAction_;
    QAction* exitAction_;
    QAction* loadAndExportAction_;
    QAction* exportAction_;
    QAction* orderAction_;
    QAction* separatorAction_;
    QAction* fieldsAction_;
    QAction* pdfOptionAction_;
    QAction* extensionAction_;
    QAction* aboutAction_;
    QAction* fontAction_;
    QAction* findAction_;
    std::unique_ptr<ListingTextView> textView_;
    // The entries of the list the view shows, for Save in the data formats.
    std::unique_ptr<listing::EntryStore> entries_;
    OptionsDialog* options_ = nullptr;
    AboutDialog* about_ = nullptr;
};

} // namespace quillrow::app
