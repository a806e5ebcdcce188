#include "app/PrgBar.h"

#include "app/CodeText.h"
#include "app/Controls.h"
#include "app/Dialogs.h"
#include "app/SelDir.h"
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
    DialogPrompter(Dialogs& dialogs, TForm2& form) : dialogs_(dialogs), form_(form) {}
    void ShowNotice(std::string_view text) override
    {
        dialogs_.ShowMessage(&form_, FromCp932(text));
    }
    // The question names no file: the label shows the one the run stopped at.
    bool AskOkCancel(std::string_view text) override
    {
        form_.ShowPendingFileText();
        return dialogs_.MessageDlg(&form_, FromCp932(text), QMessageBox::Information,
                                   QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }

private:
    Dialogs& dialogs_;
    TForm2& form_;
};

// Shows the selection window; it lives, hidden, until the run ends.
class SelectionChooser : public listing::FolderChooser {
public:
    SelectionChooser(Dialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}
    void ChooseFolders(listing::FolderSelection& selection) override
    {
        form_ = std::make_unique<TForm3>(selection, parent_);
        dialogs_.ExecModal(*form_);
    }

private:
    Dialogs& dialogs_;
    QWidget* parent_;
    std::unique_ptr<TForm3> form_;
};

class QtEventPump : public listing::EventPump {
public:
    void ProcessEvents() override { QCoreApplication::processEvents(); }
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

TForm2::TForm2(Dialogs& dialogs, listing::TextView& text, listing::ListingOptions options,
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

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(16);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFixedHeight(kPanelHeight);
    Panel1->setFont(FontOf({9, false}));
    Label1 = MakeLabel(QStringLiteral("Label1"), FromCp932(listing::texts::kFolderLabel), Panel1,
                       {8, 10, 76, 18});
    lbDir = MakeLabel(QStringLiteral("lbDir"), QString(), Panel1, {kValueX, 10, kValueWidth, 18});
    Label2 = MakeLabel(QStringLiteral("Label2"), FromCp932(listing::texts::kFileLabel), Panel1,
                       {8, 34, 76, 18});
    lbFile = MakeLabel(QStringLiteral("lbFile"), QString(), Panel1, {kValueX, 34, kValueWidth, 18});
    Button1 = new QPushButton(FromCp932(listing::texts::kButtonStop), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(FontOf({9, false}));
    Button1->setAutoDefault(false);
    Button1->setGeometry(kWidth - 12 - 96 - 8, kPanelHeight - 32, 96, 26);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    stbar = new QStatusBar(this);
    stbar->setObjectName(QStringLiteral("stbar"));
    stbar->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(stbar);
    statusPanel_->setObjectName(QStringLiteral("stbarPanel"));
    stbar->addWidget(statusPanel_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 8, 6, 0);
    layout->setSpacing(6);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Panel1);
    layout->addWidget(stbar);
    setFixedSize(kWidth, sizeHint().height());
    CenterOnScreen(*this);
}

TForm2::~TForm2() = default;

QString TForm2::StatusText() const
{
    return statusPanel_->text();
}

bool TForm2::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !started_)
        QMetaObject::invokeMethod(this, &TForm2::FormActivate, Qt::QueuedConnection);
    return QDialog::event(event);
}

// Where the platform activates no window (no window manager, offscreen), the
// first showing starts the job all the same.
void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!started_)
        QMetaObject::invokeMethod(this, &TForm2::FormActivate, Qt::QueuedConnection);
}

void TForm2::FormActivate()
{
    if (started_)
        return;
    started_ = true;
    RunJob();
    finished_ = true;
    Q_EMIT JobFinished();
}

void TForm2::RunJob()
{
    DialogPrompter prompter(dialogs_, *this);
    SelectionChooser chooser(dialogs_, this);
    QtEventPump events;
    listing::ListingJob job(startFolder_, options_, {*this, text_, prompter, chooser, events});
    try {
        complete_ = job.Run();
    } catch (const std::exception& error) {
        complete_ = false;
        dialogs_.ShowError(this, MessageText(error.what()));
    }
}

void TForm2::Button1Click()
{
    listing::CancelRequested.store(true);
    if (Button1->text() == FromCp932(listing::texts::kButtonDone))
        accept();
}

// The window closes only through its button once the run has ended.
void TForm2::closeEvent(QCloseEvent* event)
{
    if (finished_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TForm2::reject()
{
    if (finished_)
        QDialog::reject();
}

void TForm2::SetStatusText(std::string_view text)
{
    statusPanel_->setText(FromCp932(text));
    statusPanel_->repaint();
    Q_EMIT StatusChanged(statusPanel_->text());
}

void TForm2::SetPanelCaption(std::string_view text)
{
    Panel1->setText(FromCp932(text));
    Panel1->repaint();
}

void TForm2::SetPanelFont(listing::FontStyle font)
{
    Panel1->setFont(FontOf(font));
}

void TForm2::SetButtonCaption(std::string_view text)
{
    Button1->setText(FromCp932(text));
    Button1->repaint();
}

void TForm2::SetButtonFont(listing::FontStyle font)
{
    Button1->setFont(FontOf(font));
}

void TForm2::SetLabelsVisible(bool visible)
{
    for (QLabel* label : {Label1, Label2, lbDir, lbFile})
        label->setVisible(visible);
}

void TForm2::SetFolderText(std::string_view text)
{
    lbDir->setText(FromCp932(text));
    lbDir->repaint();
}

// Followed by the check point, which lets the repaint through. Names that
// come faster than a screen refresh are held back; the latest one shows.
void TForm2::SetFileText(std::string_view text)
{
    pendingFile_.assign(text);
    filePending_ = true;
    if (!fileShown_.isValid() || fileShown_.elapsed() >= kFileTextIntervalMs)
        ShowPendingFileText();
}

void TForm2::ShowPendingFileText()
{
    if (!filePending_)
        return;
    lbFile->setText(FromCp932(pendingFile_));
    filePending_ = false;
    fileShown_.start();
}

// A range of 0 to 0 would turn the bar into a busy indicator; an empty bar
// is what a maximum of 0 means here.
void TForm2::SetProgressMaximum(std::int64_t maximum)
{
    ProgressBar1->setMaximum(std::max(1, Clamped(maximum)));
}

void TForm2::SetProgressPosition(std::int64_t position)
{
    ProgressBar1->setValue(Clamped(position));
}

} // namespace quillrow::app
