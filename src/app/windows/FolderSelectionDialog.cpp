#include "app/windows/FolderSelectionDialog.h"

#include "app/UiTexts.h"
#include "app/document/CodeText.h"
#include "app/widgets/Controls.h"
#include "listing/FolderSelection.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillrow::app {
namespace {

constexpr int kWidth = 330;
constexpr int kHeight = 400;

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* RedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

// The check list read straight from the selection: a tree may hold hundreds
// of thousands of subfolders, and an item object per name costs seconds to
// build (QListWidget looks each new item up again) and memory per name.
class FolderSelectionModel : public QAbstractListModel {
public:
    FolderSelectionModel(listing::FolderSelection& selection, QObject* parent)
        : QAbstractListModel(parent),
          selection_(selection)
    {
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(selection_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const auto row = static_cast<std::size_t>(index.row());
        if (role == Qt::DisplayRole)
            return NativeToDisplay(selection_.Name(row));
        if (role == Qt::CheckStateRole)
            return selection_.IsChecked(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::CheckStateRole)
            return false;
        selection_.SetChecked(static_cast<std::size_t>(index.row()),
                              value.value<Qt::CheckState>() == Qt::Checked);
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex&) const override
    {
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    }

    void SetAll(bool checked)
    {
        if (checked)
            selection_.CheckAll();
        else
            selection_.UncheckAll();
        if (rowCount({}) > 0)
            Q_EMIT dataChanged(index(0), index(rowCount({}) - 1), {Qt::CheckStateRole});
    }

private:
    listing::FolderSelection& selection_;
};

} // namespace

FolderSelectionDialog::FolderSelectionDialog(listing::FolderSelection& selection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      selection_(selection)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(texts::kSelectCaption);
    setModal(true);

    auto* heading = new QLabel(texts::kSelectHeading, this);
    heading->setObjectName(QStringLiteral("Panel1"));
    heading->setFrameStyle(QFrame::Panel | QFrame::Raised);
    heading->setAlignment(Qt::AlignCenter);
    heading->setMinimumHeight(28);

    auto* model = new FolderSelectionModel(selection_, this);
    auto* folderList = new QListView(this);
    folderList->setObjectName(QStringLiteral("CheckListBox1"));
    folderList->setUniformItemSizes(true);
    folderList->setModel(model);

    auto* okButton = MakeButton(QStringLiteral("Button1"), texts::kSelectOk, this);
    auto* allButton = MakeButton(QStringLiteral("Button3"), texts::kSelectAll, this);
    auto* clearButton = MakeButton(QStringLiteral("Button2"), texts::kSelectClear, this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(clearButton, &QPushButton::clicked, model, [model] { model->SetAll(false); });
    connect(allButton, &QPushButton::clicked, model, [model] { model->SetAll(true); });
    auto* note1 = RedLabel(QStringLiteral("Label1"), texts::kSelectNote1, this);
    auto* note2 = RedLabel(QStringLiteral("Label2"), texts::kSelectNote2, this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(allButton);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(heading);
    layout->addWidget(folderList, 1);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addLayout(buttons);

    resize(kWidth, kHeight);
    CenterOnScreen(*this);
}

} // namespace quillrow::app
