#pragma once

// The main window: volumes box and folder tree on the left, the list's text
// view on the right, the list command, Save, the PDF commands and the option
// commands in its menu.

#include "app/Dialogs.h"
#include "app/MemoLines.h"

#include <QMainWindow>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QPushButton;

namespace quillrow::app {

class TAboutBox;
class TDirectoryListBox;
class TDriveComboBox;
class TfrmOption;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    // The options window and the about box are made after the main window.
    void Attach(TfrmOption& options, TAboutBox& about);

    // Menu and button commands.
    void btnGoClick();
    void Save1Click();
    void X1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void PDF2Click();
    void N7Click();
    void About1Click();

    // A file or folder dropped on the window: lists that folder, or the
    // file's folder. Only the first path counts.
    void WMDropFiles(const QStringList& paths);
    // Whether the window may close; asks to save a modified list.
    bool FormCloseQuery();

    // Makes a folder current in the folder tree, the volumes box following.
    bool SetStartFolder(const std::string& folder);

    TDriveComboBox* DriveComboBox1;
    TDirectoryListBox* DirectoryListBox1;
    QPlainTextEdit* Memo1;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* btnGo;
    QAction* Save1;
    QAction* X1;
    QAction* N2;
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* N6;
    QAction* PDF2;
    QAction* N7;
    QAction* About1;
    const FileDialogSpec SaveDialog1;
    const FileDialogSpec OpenDialog1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeLeftPanel();
    QPlainTextEdit* MakeMemo();
    void DriveChosen();
    QWidget* MakeCountPanel();
    void MakeMenu();
    void ShowOptions(int page);
    bool SaveList();
    void RunPdfExport();
    void ListFolder();
    void Guarded(void (TForm1::*command)());

    Dialogs& dialogs_;
    std::unique_ptr<MemoTextView> textView_;
    TfrmOption* options_ = nullptr;
    TAboutBox* about_ = nullptr;
};

// The local paths of dropped URLs, in order.
QStringList LocalPaths(const QMimeData& data);

} // namespace quillrow::app
