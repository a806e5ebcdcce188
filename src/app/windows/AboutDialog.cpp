#include "app/windows/AboutDialog.h"

#include "app/Dialogs.h"
#include "app/Startup.h"
#include "app/UiTexts.h"
#include "app/widgets/Controls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace quillrow::app {
namespace {

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AboutDialog::AboutDialog(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(texts::kAboutCaption);
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* productName = MakeLabel(QStringLiteral("ProductName"), texts::kAppTitle, this);
    productName->setFont(UiFont(16, true));
    auto* version =
        MakeLabel(QStringLiteral("Version"),
                  QStringLiteral("Version %1").arg(QLatin1String(QUILLROW_VERSION)), this);
    auto* comments = MakeLabel(QStringLiteral("Comments"), texts::kAboutCredit1, this);
    comments->setWordWrap(true);
    auto* copyright = MakeLabel(QStringLiteral("Copyright"), texts::kAboutCredit2, this);

    auto* okButton = new QPushButton(texts::kAboutOk, this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->addWidget(productName);
    names->addWidget(version);
    head->addLayout(names, 1);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(head);
    inner->addSpacing(6);
    inner->addWidget(comments);
    inner->addWidget(copyright);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    setFixedSize(340, sizeHint().height());
    CenterOnScreen(*this);
}

} // namespace quillrow::app
