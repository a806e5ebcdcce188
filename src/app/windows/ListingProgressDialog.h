#pragma once

// The progress window of a listing run. Its first activation runs the whole
// job; afterwards it waits for the user to close it with its button.

#include "listing/Hosts.h"
#include "listing/ListingOptions.h"
#include "listing/RunControl.h"

#include <QDialog>
#include <QElapsedTimer>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillrow::app {

class Dialogs;

class ListingProgressDialog : public QDialog, public listing::ProgressView {
    Q_OBJECT
public:
    // startFolder: native path; text: the main window's text view.
    ListingProgressDialog(Dialogs& dialogs, listing::TextView& text,
                          listing::ListingOptions options, std::string startFolder,
                          QWidget* parent = nullptr);
    ~ListingProgressDialog() override;

    // Where the run's entries go besides the text view (kept for Save in
    // other formats); none by default.
    void KeepEntries(listing::EntrySink* entries) { entries_ = entries; }

    bool Finished() const { return finished_; }
    // Asked to close while the run went on: the run stops without a
    // question, and the window closes when it has ended.
    bool CloseRequested() const { return closeRequested_; }
    void RequestCloseDuringRun();
    // True when the job ran to its end without a stop.
    bool Complete() const { return complete_; }
    QString StatusText() const;

    // ProgressView
    void SetStatusText(std::string_view text) override;
    void SetPanelCaption(std::string_view text) override;
    void SetPanelFont(listing::FontStyle font) override;
    void SetButtonCaption(std::string_view text) override;
    void SetButtonFont(listing::FontStyle font) override;
    void SetLabelsVisible(bool visible) override;
    void SetFolderText(std::string_view text) override;
    void SetFileText(std::string_view text) override;
    void SetProgressMaximum(std::int64_t maximum) override;
    void SetProgressPosition(std::int64_t position) override;

    // The folder and file labels' texts before the run starts.
    void SetStartTexts(const QString& folder, const QString& file);
    // Puts what was held back on the window: the bar position, and the
    // folder label and status text that change with every folder.
    void ShowPendingProgress();
    // Puts a file name held back by SetFileText on the label.
    void ShowPendingFileText();

Q_SIGNALS:
    // The job has ended; the button now closes the window.
    void JobFinished();
    // The status text has changed (the phases of the run).
    void StatusChanged(const QString& text);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Runs the job the first time it is called.
    void RunOnce();
    void RunJob();
    // Stop; after the end, close.
    void StopOrClose();
    // True, once a frame, when a label changed per folder may be drawn now.
    bool FrameDue();

    Dialogs& dialogs_;
    // The run's stop request (the button) and account of what it could not read.
    listing::RunControl control_;
    listing::TextView& text_;
    listing::EntrySink* entries_ = nullptr;
    listing::ListingOptions options_;
    std::string startFolder_;
    QProgressBar* progressBar_;
    QLabel* panel_;
    QLabel* folderCaption_;
    QLabel* folderLabel_;
    QLabel* fileCaption_;
    QLabel* fileLabel_;
    QPushButton* button_;
    QLabel* statusPanel_;
    // The texts set per folder come faster than a screen shows them: only the
    // latest is put on its label, once a frame and at every change of phase.
    std::string pendingFolder_;
    bool folderPending_ = false;
    QString pendingStatus_;
    bool statusPending_ = false;
    const QString searchingText_;
    std::string pendingFile_;
    bool filePending_ = false;
    QElapsedTimer fileShown_;
    QElapsedTimer lastDrawn_;
    int pendingPosition_ = 0;
    bool positionPending_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool closeRequested_ = false;
    bool buttonCloses_ = false; // the button says the run is over: it closes
    bool complete_ = false;
};

} // namespace quillrow::app
