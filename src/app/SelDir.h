#pragma once

// The output folder selection: every subfolder name of the census, checked;
// what the user unchecks is not walked. Closing always accepts the marks.

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quillrow::listing {
class FolderSelection;
}

namespace quillrow::app {

class TForm3 : public QDialog {
    Q_OBJECT
public:
    // The marks are written through to selection as the user sets them.
    explicit TForm3(listing::FolderSelection& selection, QWidget* parent = nullptr);

    void Button1Click(); // OK
    void Button2Click(); // ｸﾘｱ
    void Button3Click(); // ALL

    QLabel* Panel1;
    QListWidget* CheckListBox1;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button2;
    QLabel* Label1;
    QLabel* Label2;

private:
    void SetAll(bool checked);
    void ItemChanged(QListWidgetItem* item);

    listing::FolderSelection& selection_;
};

} // namespace quillrow::app
