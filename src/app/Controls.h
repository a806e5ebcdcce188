#pragma once

// Small controls the windows share: a radio group with an item index, and
// window placement helpers.

#include <QGroupBox>
#include <QString>

#include <vector>

class QRadioButton;
class QFont;

namespace quillrow::app {

// A titled group of radio items, one of which is selected.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& title, const std::vector<QString>& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(buttons_.size()); }

    // Keeps a widget over the start of an item's text, as wide as the
    // item's first `blanks` characters.
    void SetItemOverlay(int index, QWidget* overlay, int blanks);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceOverlay();

    std::vector<QRadioButton*> buttons_;
    QWidget* overlay_ = nullptr;
    int overlayIndex_ = -1;
    int overlayBlanks_ = 0;
};

// Places a top-level window in the middle of the screen it is on.
void CenterOnScreen(QWidget& window);

// The Japanese UI face at a pixel size.
QFont UiFont(int pixelSize, bool bold = false);

} // namespace quillrow::app
