#pragma once

// Small controls the windows share: a radio group with an item index, and
// window placement helpers.

#include <QGroupBox>
#include <QRadioButton>
#include <QString>
#include <vector>

class QFont;

namespace quillrow::app {

// A radio item whose caption ends in a word set in a column at its right
// end: the blanks before the word stand for a gap whose width depends on the
// face, so the word is placed, not spaced.
class RadioItem : public QRadioButton {
    Q_OBJECT
public:
    RadioItem(const QString& caption, QWidget* parent = nullptr) : QRadioButton(caption, parent) {}

    // Draws `suffix` (the caption's end) right-aligned; empty draws plainly.
    void SetAlignedSuffix(const QString& suffix);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Lead() const;

    QString suffix_;
};

// A titled group of radio items, one of which is selected.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const std::vector<QString>& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    RadioItem* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(buttons_.size()); }

    // Keeps a widget over the start of an item's text, as wide as the
    // item's first `blanks` characters.
    void SetItemOverlay(int index, QWidget* overlay, int blanks);
    // Sets the common end word of every item in one column.
    void AlignSuffix(const QString& suffix);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceOverlay();

    std::vector<RadioItem*> buttons_;
    QWidget* overlay_ = nullptr;
    int overlayIndex_ = -1;
    int overlayBlanks_ = 0;
};

// Places a top-level window in the middle of the screen it is on.
void CenterOnScreen(QWidget& window);

// The Japanese UI face at a pixel size.
QFont UiFont(int pixelSize, bool bold = false);

} // namespace quillrow::app
