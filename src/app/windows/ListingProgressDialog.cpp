#include "app/windows/ListingProgressDialog.h"

#include "app/Dialogs.h"
#include "app/UiTexts.h"
#include "app/document/CodeText.h"
#include "app/widgets/Controls.h"
#include "app/windows/FolderSelectionDialog.h"
#include "app/windows/UnreadableNoticeDialog.h"
#include "listing/FolderSelection.h"
#include "listing/ListingJob.h"
#include "listing/ListingTexts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace quillrow::app {
namespace {

constexpr int kWidth = 372;
constexpr int kPanelHeight = 100;
constexpr int kValueX = 86;
constexpr int kValueWidth = 276;
// The file label changes with every file line; faster than a screen shows
// them, the names would only cost the walk its time.
constexpr qint64 kFileTextIntervalMs = 15;
// About one frame of a 60 Hz screen.
constexpr qint64 kFrameMs = 16;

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
    // A window asked to close stops without asking.
    bool AskOkCancel(std::string_view text) override
    {
        if (window_.CloseRequested())
            return true;
        window_.ShowPendingFileText();
        window_.ShowPendingProgress();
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
        window_ = std::make_unique<FolderSelectionDialog>(selection, parent_);
        dialogs_.ExecModal(*window_);
    }

private:
    Dialogs& dialogs_;
    QWidget* parent_;
    std::unique_ptr<FolderSelectionDialog> window_;
};

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick: return true;
    default: return false;
    }
}

// While the census waits on a slow file system, events go through so that
// the window is drawn and a request to close it is heard at once; the user's
// clicks and keys are held, and handed back in their order once the census
// has ended, as if it had let nothing through.
class CensusInputHold : public QObject {
public:
    explicit CensusInputHold(ListingProgressDialog& window) : window_(window) {}
    void HandBack()
    {
        for (auto& [target, event] : held_)
            if (target)
                QCoreApplication::postEvent(target, event.release());
        held_.clear();
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::Close &&
            (target == &window_ || target == static_cast<QObject*>(window_.windowHandle()))) {
            window_.RequestCloseDuringRun();
            return true;
        }
        if (!IsUserInput(event->type()))
            return false;
        held_.emplace_back(target, event->clone());
        return true;
    }

private:
    ListingProgressDialog& window_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

// Lets pending events through at a check point once a frame's time has
// passed since the last time: the window repaints and the stop button is
// noticed as before, while a walk of millions of files no longer pays for an
// event round per file.
class QtEventPump : public listing::EventPump {
public:
    explicit QtEventPump(ListingProgressDialog& window) : window_(window), held_(window) {}
    ~QtEventPump() override { held_.HandBack(); }
    void ProcessEvents() override
    {
        held_.HandBack();
        if (sinceLast_.isValid() && sinceLast_.elapsed() < kFrameMs)
            return;
        window_.ShowPendingProgress();
        QCoreApplication::processEvents();
        sinceLast_.start();
    }
    void WhileCensusWaits() override
    {
        QCoreApplication::instance()->installEventFilter(&held_);
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(&held_);
    }

private:
    ListingProgressDialog& window_;
    CensusInputHold held_;
    QElapsedTimer sinceLast_;
};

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
    QFont font = UiFont(12);
    font.setPointSize(style.Points);
    font.setBold(style.Bold);
    return font;
}

int Clamped(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

} // namespace

ListingProgressDialog::ListingProgressDialog(Dialogs& dialogs, listing::TextView& text,
                                             listing::ListingOptions options,
                                             std::string startFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dialogs_(dialogs),
      text_(text),
      options_(std::move(options)),
      startFolder_(std::move(startFolder)),
      searchingText_(FromCp932(listing::texts::kStatusSearching))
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
    return statusPending_ ? pendingStatus_ : statusPanel_->text();
}

bool ListingProgressDialog::event(QEvent* event)
{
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
    started_ = true;
    RunJob();
    finished_ = true;
    Q_EMIT JobFinished();
    if (closeRequested_)
        close();
}

void ListingProgressDialog::RequestCloseDuringRun()
{
    closeRequested_ = true;
    control_.RequestStop();
}

void ListingProgressDialog::RunJob()
{
    DialogPrompter prompter(dialogs_, *this);
    SelectionChooser chooser(dialogs_, this);
    QtEventPump events(*this);
    listing::ListingJob job(startFolder_, options_,
                            {*this, text_, prompter, chooser, events, entries_}, control_);
    try {
        complete_ = job.Run();
    } catch (const std::exception& error) {
        complete_ = false;
        dialogs_.ShowError(this, ErrorText(error));
        return;
    }
    if (const int shortage = job.ResourceFailure(); shortage != 0)
        dialogs_.ShowError(
            this, texts::kListIncomplete.arg(QString::fromLocal8Bit(std::strerror(shortage))));
    if (const auto unreadable = control_.Unreadable(); complete_ && !unreadable.empty()) {
        UnreadableNoticeDialog notice(unreadable, this);
        dialogs_.ExecModal(notice);
    }
}

void ListingProgressDialog::StopOrClose()
{
    control_.RequestStop();
    if (buttonCloses_)
        accept();
}

// The window closes only through its button once the run has ended, or
// when it was asked to close while the census waited on a slow file system:
// then the run stops without a question and the window closes at its end.
void ListingProgressDialog::closeEvent(QCloseEvent* event)
{
    if (finished_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void ListingProgressDialog::reject()
{
    if (finished_)
        QDialog::reject();
}

// The phase texts are drawn at once; the text every folder scan sets, and
// the empty one after it, at most once a frame (the next round of events
// draws the latest), so that a walk of many small folders does not spend
// its time drawing.
void ListingProgressDialog::SetStatusText(std::string_view text)
{
    if (text.empty() || text == listing::texts::kStatusSearching) {
        pendingStatus_ = text.empty() ? QString() : searchingText_;
        statusPending_ = true;
        if (FrameDue()) {
            ShowPendingProgress();
            statusPanel_->repaint();
        }
        Q_EMIT StatusChanged(pendingStatus_);
        return;
    }
    statusPending_ = false;
    statusPanel_->setText(FromCp932(text));
    ShowPendingProgress();
    statusPanel_->repaint();
    Q_EMIT StatusChanged(statusPanel_->text());
}

bool ListingProgressDialog::FrameDue()
{
    if (lastDrawn_.isValid() && lastDrawn_.elapsed() < kFrameMs)
        return false;
    lastDrawn_.start();
    return true;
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
    ShowPendingProgress();
    // The run has ended when its button turns into the close button.
    buttonCloses_ = text == listing::texts::kButtonDone;
    button_->setText(FromCp932(text));
    button_->repaint();
}

void ListingProgressDialog::SetButtonFont(listing::FontStyle font)
{
    button_->setFont(FontOf(font));
}

void ListingProgressDialog::SetLabelsVisible(bool visible)
{
    for (QLabel* label : {folderCaption_, fileCaption_, folderLabel_, fileLabel_})
        label->setVisible(visible);
}

void ListingProgressDialog::SetFolderText(std::string_view text)
{
    pendingFolder_.assign(text);
    folderPending_ = true;
    if (FrameDue()) {
        ShowPendingProgress();
        folderLabel_->repaint();
    }
}

// Followed by the check point, which lets the repaint through. Names that
// come faster than a screen refresh are held back; the latest one shows.
void ListingProgressDialog::SetFileText(std::string_view text)
{
    pendingFile_.assign(text);
    filePending_ = true;
    if (!fileShown_.isValid() || fileShown_.elapsed() >= kFileTextIntervalMs)
        ShowPendingFileText();
}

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
    fileShown_.start();
}

// A range of 0 to 0 would turn the bar into a busy indicator; an empty bar
// is what a maximum of 0 means here.
void ListingProgressDialog::SetProgressMaximum(std::int64_t maximum)
{
    ShowPendingProgress();
    progressBar_->setMaximum(std::max(1, Clamped(maximum)));
}

// The bar moves with every file line: the position is kept and shown when
// events are let through (once a frame), and at every change of phase.
void ListingProgressDialog::SetProgressPosition(std::int64_t position)
{
    pendingPosition_ = Clamped(position);
    positionPending_ = true;
}

void ListingProgressDialog::ShowPendingProgress()
{
    if (folderPending_) {
        folderPending_ = false;
        folderLabel_->setText(FromCp932(pendingFolder_));
    }
    if (statusPending_) {
        statusPending_ = false;
        statusPanel_->setText(pendingStatus_);
    }
    if (positionPending_) {
        positionPending_ = false;
        progressBar_->setValue(pendingPosition_);
    }
}

} // namespace quillrow::app
