#pragma once

// The output folder selection: every subfolder name of the census, checked;
// what the user unchecks is not walked. Closing always accepts the marks.

#include <QDialog>

namespace quillrow::listing {
class FolderSelection;
}

namespace quillrow::app {

class FolderSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // The marks are written through to selection as the user sets them.
    explicit FolderSelectionDialog(listing::FolderSelection& selection, QWidget* parent = nullptr);

private:
    listing::FolderSelection& selection_;
};

} // namespace quillrow::app
