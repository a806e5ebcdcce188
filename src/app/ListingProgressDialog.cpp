/*
 * Runs a listing job on the window's own thread and acts as that job's progress display. The first
 * activation or showing queues RunOnce, which calls RunJob; there the job receives this window,
 * the text view and three local adapters for prompts, folder choice and event processing. Events
 * handled during the run let a click reach StopOrClose, which raises the shared flag
 * listing::CancelRequested. The window refuses to close or be rejected until finished_ is set, and
 * JobFinished is emitted right after that.
 */
#include "app/ListingProgressDialog.h"

#include "app/CodeText.h"
#include "app/Controls.h"
#include "app/Dialogs.h"
#include "app/FolderSelectionDialog.h"
#include "listing/Cancel.h"
#include "listing/FolderSelection.h"
#include "listing/ListingJob.h"
#include "listing/ListingTexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <climits>
#include <memory>

namespace quillrow::app {
namespace {

constexpr int kWidth = 372;
constexpr int kPanelHeight = 100;
constexpr int kValueX = 86;
constexpr int kValueWidth = 276;
// The file label changes with every file line; faster than a screen shows
// them, the names would only cost the walk its time.
constexpr qint64 kFileTextIntervalMs = 15;

// The stop question and the run's notices, as message boxes over the window.
class DialogPrompter : public listing::Prompter {
public:
    DialogPrompter(Dialogs& dialogs, ListingProgressDialog& window)
        : dialogs_(dialogs),
          window_(window)
    {
    }
    void ShowNotice(std::string_view text) override
    {
        dialogs_.ShowMessage(&window_, FromCp932(text));
    }
    // The question names no file: the label shows the one the run stopped at.
    bool AskOkCancel(std::string_view text) override
    {
        // SetFileText may still be holding the newest name back, so it is put on the label before
        // the question appears.
        window_.ShowPendingFileText();
        // Every answer other than OK, such as a box that was dismissed, counts as Cancel.
        return dialogs_.MessageDlg(&window_, FromCp932(text), QMessageBox::Information,
                                   QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }

private:
    Dialogs& dialogs_;
    ListingProgressDialog& window_;
};

// Shows the selection window; it lives, hidden, until the run ends.
class SelectionChooser : public listing::FolderChooser {
public:
    SelectionChooser(Dialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}
    void ChooseFolders(listing::FolderSelection& selection) override
    {
        // The result of the modal call is not needed: the window writes ticks into the selection
        // as they are made, so the choice is complete when ExecModal returns.
        window_ = std::make_unique<FolderSelectionDialog>(selection, parent_);
        dialogs_.ExecModal(*window_);
    }

private:
    Dialogs& dialogs_;
    QWidget* parent_;
    std::unique_ptr<FolderSelectionDialog> window_;
};

class QtEventPump : public listing::EventPump {
public:
    // Handles pending events in the middle of the run, so slots of this window can be entered
    // while RunJob is still on the stack.
    void ProcessEvents() override { QCoreApplication::processEvents(); }
};

// The labels are placed by hand: the geometry is in the parent's coordinates, as the panel has no
// layout.
QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent, QRect geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    // An explicit font keeps the panel's big-message font off the labels.
    label->setFont(UiFont(12));
    return label;
}

QFont FontOf(listing::FontStyle style)
{
    // UiFont supplies the typeface; its size of 12 is replaced at once by the style's own.
    QFont font = UiFont(12);
    font.setPointSize(style.Points);
    font.setBold(style.Bold);
    return font;
}

// Progress counts are 64 bits wide while QProgressBar takes int. -5 becomes 0 and 3,000,000,000
// becomes 2,147,483,647 rather than wrapping to a negative number.
int Clamped(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

} // namespace

// Options and start folder are kept by value, so the run has its own copies; dialogs and text are
// references and must outlive the window.
ListingProgressDialog::ListingProgressDialog(Dialogs& dialogs, listing::TextView& text,
                                             listing::ListingOptions options,
                                             std::string startFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dialogs_(dialogs),
      text_(text),
      options_(std::move(options)),
      startFolder_(std::move(startFolder))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(FromCp932(listing::texts::kWindowCaption));
    setModal(true);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    progressBar_->setFixedHeight(16);

    panel_ = new QLabel(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setAlignment(Qt::AlignCenter);
    panel_->setFixedHeight(kPanelHeight);
    panel_->setFont(FontOf({9, false}));
    folderCaption_ = MakeLabel(QStringLiteral("Label1"), FromCp932(listing::texts::kFolderLabel),
                               panel_, {8, 10, 76, 18});
    folderLabel_ =
        MakeLabel(QStringLiteral("lbDir"), QString(), panel_, {kValueX, 10, kValueWidth, 18});
    fileCaption_ = MakeLabel(QStringLiteral("Label2"), FromCp932(listing::texts::kFileLabel),
                             panel_, {8, 34, 76, 18});
    fileLabel_ =
        MakeLabel(QStringLiteral("lbFile"), QString(), panel_, {kValueX, 34, kValueWidth, 18});
    button_ = new QPushButton(FromCp932(listing::texts::kButtonStop), panel_);
    button_->setObjectName(QStringLiteral("Button1"));
    button_->setFont(FontOf({9, false}));
    button_->setAutoDefault(false);
    // x is 372 - 12 - 96 - 8 = 256. The layout margins leave the panel 360 wide, so the button
    // ends at 352, 8 short of its right edge; y is 100 - 32 = 68, which leaves 6 below.
    button_->setGeometry(kWidth - 12 - 96 - 8, kPanelHeight - 32, 96, 26);
    connect(button_, &QPushButton::clicked, this, &ListingProgressDialog::StopOrClose);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("stbar"));
    statusBar->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(statusBar);
    statusPanel_->setObjectName(QStringLiteral("stbarPanel"));
    statusBar->addWidget(statusPanel_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 8, 6, 0);
    layout->setSpacing(6);
    layout->addWidget(progressBar_);
    layout->addWidget(panel_);
    layout->addWidget(statusBar);
    setFixedSize(kWidth, sizeHint().height());
    CenterOnScreen(*this);
}

ListingProgressDialog::~ListingProgressDialog() = default;

QString ListingProgressDialog::StatusText() const
{
    return statusPanel_->text();
}

bool ListingProgressDialog::event(QEvent* event)
{
    // Queued, so that the activation is fully handled before the job takes over the thread. This
    // and showEvent can both queue a call; RunOnce lets only the first through.
    if (event->type() == QEvent::WindowActivate && !started_)
        QMetaObject::invokeMethod(this, &ListingProgressDialog::RunOnce, Qt::QueuedConnection);
    return QDialog::event(event);
}

// Where the platform activates no window (no window manager, offscreen), the
// first showing starts the job all the same.
void ListingProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!started_)
        QMetaObject::invokeMethod(this, &ListingProgressDialog::RunOnce, Qt::QueuedConnection);
}

void ListingProgressDialog::RunOnce()
{
    if (started_)
        return;
    // Set before the job starts: a second queued call may be delivered by the job's own event
    // processing, and would otherwise start another run inside this one.
    started_ = true;
    RunJob();
    // Also reached when the job failed with a std::exception, since RunJob catches it; without
    // this the window could never be closed by the user's Esc key.
    finished_ = true;
    Q_EMIT JobFinished();
}

void ListingProgressDialog::RunJob()
{
    // The adapters are declared before the job, so they are destroyed after it and stay valid for
    // as long as it exists.
    DialogPrompter prompter(dialogs_, *this);
    SelectionChooser chooser(dialogs_, this);
    QtEventPump events;
    listing::ListingJob job(startFolder_, options_, {*this, text_, prompter, chooser, events});
    try {
        complete_ = job.Run();
    } catch (const std::exception& error) {
        // A failed run counts as incomplete, and the error is shown here because RunOnce is called
        // from the event loop, with no caller to catch it.
        complete_ = false;
        dialogs_.ShowError(this, MessageText(error.what()));
    }
}

void ListingProgressDialog::StopOrClose()
{
    // Raised on every click, the closing one included, so the flag has to be cleared before the
    // next run. The button's caption is the state: once SetButtonCaption has put kButtonDone
    // there, the same click also closes the window.
    listing::CancelRequested.store(true);
    if (button_->text() == FromCp932(listing::texts::kButtonDone))
        accept();
}

// The window closes only through its button once the run has ended.
void ListingProgressDialog::closeEvent(QCloseEvent* event)
{
    if (finished_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

// The Esc key calls reject() directly instead of closing the window, so closeEvent alone would not
// keep a running job's window open.
void ListingProgressDialog::reject()
{
    if (finished_)
        QDialog::reject();
}

void ListingProgressDialog::SetStatusText(std::string_view text)
{
    statusPanel_->setText(FromCp932(text));
    // repaint() draws at once, whereas the update that setText schedules would wait for the next
    // round of event processing.
    statusPanel_->repaint();
    Q_EMIT StatusChanged(statusPanel_->text());
}

void ListingProgressDialog::SetPanelCaption(std::string_view text)
{
    panel_->setText(FromCp932(text));
    panel_->repaint();
}

void ListingProgressDialog::SetPanelFont(listing::FontStyle font)
{
    panel_->setFont(FontOf(font));
}

void ListingProgressDialog::SetButtonCaption(std::string_view text)
{
    button_->setText(FromCp932(text));
    button_->repaint();
}

void ListingProgressDialog::SetButtonFont(listing::FontStyle font)
{
    button_->setFont(FontOf(font));
}

void ListingProgressDialog::SetLabelsVisible(bool visible)
{
    // The labels lie over the panel's own text, so hiding all four leaves room for the caption
    // from SetPanelCaption.
    for (QLabel* label : {folderCaption_, fileCaption_, folderLabel_, fileLabel_})
        label->setVisible(visible);
}

void ListingProgressDialog::SetFolderText(std::string_view text)
{
    folderLabel_->setText(FromCp932(text));
    folderLabel_->repaint();
}

// Followed by the check point, which lets the repaint through. Names that
// come faster than a screen refresh are held back; the latest one shows.
void ListingProgressDialog::SetFileText(std::string_view text)
{
    // Copied, because the name may be shown in a later call, when the memory behind the view may
    // be gone.
    pendingFile_.assign(text);
    filePending_ = true;
    // The first name shows at once, as the timer is not yet valid. After that, a name coming 9 ms
    // after the last one shown waits, and one coming at 20 ms replaces it and is shown.
    if (!fileShown_.isValid() || fileShown_.elapsed() >= kFileTextIntervalMs)
        ShowPendingFileText();
}

// Takes text that is already decoded and leaves the timer alone, so the first name from the run is
// not held back by these placeholders.
void ListingProgressDialog::SetStartTexts(const QString& folder, const QString& file)
{
    folderLabel_->setText(folder);
    fileLabel_->setText(file);
}

void ListingProgressDialog::ShowPendingFileText()
{
    if (!filePending_)
        return;
    fileLabel_->setText(FromCp932(pendingFile_));
    filePending_ = false;
    // The interval counts from the last name actually shown; names held back do not extend it.
    fileShown_.start();
}

// A range of 0 to 0 would turn the bar into a busy indicator; an empty bar
// is what a maximum of 0 means here.
void ListingProgressDialog::SetProgressMaximum(std::int64_t maximum)
{
    progressBar_->setMaximum(std::max(1, Clamped(maximum)));
}

void ListingProgressDialog::SetProgressPosition(std::int64_t position)
{
    // QProgressBar ignores a value above its maximum, so SetProgressMaximum has to be called
    // before positions of a larger range.
    progressBar_->setValue(Clamped(position));
}

} // namespace quillrow::app
