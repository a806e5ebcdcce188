/*
 * Builds the about box once, in its constructor, from fixed texts and the version set at build
 * time. The widgets are children of the dialog, so Qt deletes them with it. A click on the link
 * comes back through a signal and is handed to the Dialogs object, which must outlive the box
 * because only a reference is kept.
 */
#include "app/Ver.h"

#include "app/Controls.h"
#include "app/Dialogs.h"
#include "app/UiTexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace quillrow::app {
namespace {

// Plain text is set because a QLabel otherwise guesses the format and would render a text that
// looks like HTML. The parent owns the label.
QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TAboutBox::TAboutBox(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(texts::kAboutCaption);
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32));
    ProductName = MakeLabel(QStringLiteral("ProductName"), texts::kAppTitle, this);
    ProductName->setFont(UiFont(16, true));
    Version = MakeLabel(QStringLiteral("Version"),
                        QStringLiteral("Version %1").arg(QLatin1String(QUILLROW_VERSION)), this);
    Comments = MakeLabel(QStringLiteral("Comments"), texts::kAboutCredit1, this);
    Comments->setWordWrap(true);
    Copyright = MakeLabel(QStringLiteral("Copyright"), texts::kAboutCredit2, this);

    lblLink = new QLabel(this);
    lblLink->setObjectName(QStringLiteral("lblLink"));
    lblLink->setTextFormat(Qt::RichText);
    lblLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(kWebAddress)));
    // With this off, a click emits linkActivated, which LinkClick needs, instead of the label
    // opening the address itself.
    lblLink->setOpenExternalLinks(false);
    lblLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblLink, &QLabel::linkActivated, this, &TAboutBox::LinkClick);

    OKButton = new QPushButton(texts::kAboutOk, this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Makes Enter press the button, which closes the box through accept.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->addWidget(ProductName);
    names->addWidget(Version);
    head->addLayout(names, 1);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(head);
    inner->addSpacing(6);
    inner->addWidget(Comments);
    inner->addWidget(Copyright);
    inner->addWidget(lblLink);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // The height comes from the finished layout, so this has to follow the last added widget;
    // centring in turn needs the final size.
    setFixedSize(340, sizeHint().height());
    CenterOnScreen(*this);
}

// The signal's address argument is dropped and the constant opened, so the label's text cannot
// change the target.
void TAboutBox::LinkClick()
{
    dialogs_.OpenUrl(QUrl(QString::fromLatin1(kWebAddress)));
}

} // namespace quillrow::app
