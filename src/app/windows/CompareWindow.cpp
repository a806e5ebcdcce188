#include "app/windows/CompareWindow.h"

#include "app/document/CodeText.h"
#include "app/document/PdfExportCommand.h"
#include "compare/ComparisonReport.h"
#include "compare/FolderSnapshot.h"
#include "compare/ListFile.h"
#include "export/TextPdfExport.h"
#include "listing/RunControl.h"
#include "platform/OutputFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

namespace quillrow::app {
namespace {

using compare::DifferenceKind;

constexpr int kKindRole = Qt::UserRole + 1;

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString CountsText(const compare::DifferenceCounts& c)
{
    return QStringLiteral("ファイル: 追加 %1, 削除 %2, 変更 %3, 移動 %4, 不明 %5, 同じ %6 / "
                          "フォルダ: 追加 %7, 削除 %8")
        .arg(c.Added)
        .arg(c.Removed)
        .arg(c.Changed)
        .arg(c.Moved)
        .arg(c.Unsure)
        .arg(c.Unchanged)
        .arg(c.FoldersAdded)
        .arg(c.FoldersRemoved);
}

QString Detail(const compare::Difference& d)
{
    const auto facts = [](const compare::FileFacts& f) {
        QString text = FromUtf8(f.DateText);
        if (f.Size)
            text += QStringLiteral("  ") + QString::number(*f.Size);
        return text;
    };
    switch (d.Kind) {
    case DifferenceKind::Added: return d.IsFolder ? QString() : facts(d.New);
    case DifferenceKind::Removed: return d.IsFolder ? QString() : facts(d.Old);
    case DifferenceKind::Changed: return FromUtf8(compare::ChangeText(d));
    case DifferenceKind::Moved:
        return FromUtf8(d.OldFolder.empty() ? "(検索指定ディレクトリ)" : d.OldFolder) +
               QStringLiteral(" から移動");
    case DifferenceKind::Unsure: return QStringLiteral("他方のリストの曖昧な行に当たる可能性あり");
    }
    return {};
}

class QtEvents : public listing::EventPump {
public:
    void ProcessEvents() override { QCoreApplication::processEvents(); }
};

FileDialogSpec ListOpenSpec(const QString& title)
{
    Q_UNUSED(title);
    FileDialogSpec spec;
    spec.Filter = QStringLiteral("リスト (*.txt *.csv *.jsonl *.json);;すべてのファイル (*)");
    spec.ConfirmOverwrite = false;
    return spec;
}

} // namespace

CompareWindow::CompareWindow(Dialogs& dialogs, compare::ComparisonResult result, QWidget* parent)
    : QDialog(parent),
      dialogs_(dialogs),
      result_(std::move(result))
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(QStringLiteral("比較"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    auto* sources = new QLabel(QStringLiteral("旧: %1\n新: %2")
                                   .arg(FromUtf8(result_.OldSource), FromUtf8(result_.NewSource)),
                               this);
    sources->setObjectName(QStringLiteral("CompareSources"));
    layout->addWidget(sources);
    counts_ = new QLabel(CountsText(result_.Counts), this);
    counts_->setObjectName(QStringLiteral("CompareCounts"));
    layout->addWidget(counts_);
    auto* filterRow = new QHBoxLayout;
    const std::array<const char*, 5> names{"FilterAdded", "FilterRemoved", "FilterChanged",
                                           "FilterMoved", "FilterUnsure"};
    for (std::size_t i = 0; i < filters_.size(); ++i) {
        filters_[i] = new QCheckBox(
            FromUtf8(std::string(compare::KindLabel(static_cast<DifferenceKind>(i)))), this);
        filters_[i]->setObjectName(QString::fromLatin1(names[i]));
        filters_[i]->setChecked(true);
        connect(filters_[i], &QCheckBox::toggled, this, &CompareWindow::ApplyFilter);
        filterRow->addWidget(filters_[i]);
    }
    filterRow->addStretch();
    layout->addLayout(filterRow);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("CompareTree"));
    tree_->setHeaderLabels(
        {QStringLiteral("名前"), QStringLiteral("種類"), QStringLiteral("内容")});
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(tree_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* save =
        buttons->addButton(QStringLiteral("保存(&S)..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("SaveReport"));
    QPushButton* pdf =
        buttons->addButton(QStringLiteral("PDF出力(&P)..."), QDialogButtonBox::ActionRole);
    pdf->setObjectName(QStringLiteral("ExportReport"));
    connect(save, &QPushButton::clicked, this, &CompareWindow::SaveCommand);
    connect(pdf, &QPushButton::clicked, this, &CompareWindow::ExportCommand);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    Fill();
}

void CompareWindow::Fill()
{
    std::map<std::string, QTreeWidgetItem*> folders;
    QTreeWidgetItem* folder = nullptr;
    const std::string* folderPath = nullptr;
    for (const auto& d : result_.Differences) {
        if (folderPath == nullptr || *folderPath != d.Folder) {
            folderPath = &d.Folder;
            folder = new QTreeWidgetItem(tree_);
            folder->setText(0, d.Folder.empty() ? QStringLiteral("(検索指定ディレクトリ)")
                                                : FromUtf8(d.Folder));
            folder->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(folder);
        item->setText(0, d.IsFolder ? QStringLiteral("[フォルダ]") : FromUtf8(d.Name));
        item->setText(1, FromUtf8(std::string(compare::KindLabel(d.Kind))));
        item->setText(2, Detail(d));
        item->setData(0, kKindRole, static_cast<int>(d.Kind));
    }
    ApplyFilter();
}

void CompareWindow::ApplyFilter()
{
    for (int f = 0; f < tree_->topLevelItemCount(); ++f) {
        QTreeWidgetItem* folder = tree_->topLevelItem(f);
        int shown = 0;
        for (int i = 0; i < folder->childCount(); ++i) {
            QTreeWidgetItem* item = folder->child(i);
            const bool show = filters_[item->data(0, kKindRole).toInt()]->isChecked();
            item->setHidden(!show);
            shown += show ? 1 : 0;
        }
        folder->setText(1, QString::number(shown));
        folder->setHidden(shown == 0);
    }
}

void CompareWindow::SaveReport(const QString& path) const
{
    compare::ReportFormat format = compare::ReportFormat::Text;
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        format = compare::ReportFormat::Csv;
    else if (path.endsWith(QStringLiteral(".jsonl"), Qt::CaseInsensitive) ||
             path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
        format = compare::ReportFormat::Json;
    platform::OutputFile file(QFile::encodeName(path).toStdString());
    file.Write(compare::WriteReport(result_, format));
    file.Commit();
}

void CompareWindow::SaveCommand()
{
    FileDialogSpec spec;
    spec.Filter = QStringLiteral("テキスト (*.txt);;CSV (*.csv);;JSON Lines (*.jsonl)");
    spec.DefaultExtension = QStringLiteral("txt");
    const auto path = dialogs_.SaveFileName(this, spec);
    if (!path)
        return;
    try {
        SaveReport(*path);
    } catch (const std::exception& error) {
        dialogs_.ShowError(this, QString::fromUtf8(error.what()));
    }
}

void CompareWindow::ExportCommand()
{
    const std::string text = compare::ReportText(result_);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    try {
        PdfExportCommand(dialogs_, this)
            .Run(exporter::VectorLines(lines), listing::ListEncoding::Utf8);
    } catch (const std::exception& error) {
        dialogs_.ShowError(this, ErrorText(error));
    }
}

void RunCompareCommand(Dialogs& dialogs, QWidget* owner, const listing::ListingOptions& options,
                       const std::string& currentFolder)
{
    const auto oldPath =
        dialogs.OpenFileName(owner, ListOpenSpec(QStringLiteral("比較: 旧リスト")));
    if (!oldPath)
        return;
    const QString question = QStringLiteral("新しい方として現在のフォルダを使いますか？\r%1\r"
                                            "（いいえ: もう一つのリストを選ぶ）")
                                 .arg(QString::fromLocal8Bit(currentFolder.c_str()));
    const auto answer =
        dialogs.MessageDlg(owner, question, QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return;
    std::optional<QString> newPath;
    if (answer == QMessageBox::No) {
        newPath = dialogs.OpenFileName(owner, ListOpenSpec(QStringLiteral("比較: 新リスト")));
        if (!newPath)
            return;
    }
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const std::string oldFile = QFile::encodeName(*oldPath).toStdString();
        compare::ListPair lists;
        if (newPath) {
            lists =
                compare::ReadListFiles(oldFile, QFile::encodeName(*newPath).toStdString(), options);
        } else {
            lists.Old = compare::ReadListFile(oldFile, options);
            listing::SilentProgress progress;
            QtEvents events;
            listing::RunControl control;
            lists.New =
                compare::ListFolder(currentFolder, {options, {}}, progress, events, control);
        }
        auto result = compare::CompareLists(lists.Old, lists.New, {.DetectMoves = true});
        QApplication::restoreOverrideCursor();
        CompareWindow window(dialogs, std::move(result), owner);
        dialogs.ExecModal(window);
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        dialogs.ShowError(owner, QString::fromUtf8(error.what()));
    }
}

} // namespace quillrow::app
