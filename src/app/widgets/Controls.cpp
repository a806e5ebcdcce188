/*
 * Builds radio groups whose items can carry an overlaid widget or a right-aligned end word, and
 * gives helpers for window position and font. The group selects by index and places the overlay by
 * hand, again after each resize, since no layout manages it. AlignSuffix hands the end word to
 * each item, which from then on measures and paints its caption in two parts.
 */
#include "app/widgets/Controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace quillrow::app {

RadioGroup::RadioGroup(const QString& title, const std::vector<QString>& items, QWidget* parent)
    : QGroupBox(title, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(8, 2, 8, 4);
    auto* group = new QButtonGroup(this);
    for (const QString& text : items) {
        auto* button = new RadioItem(text, this);
        group->addButton(button, static_cast<int>(buttons_.size()));
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    SetItemIndex(0);
}

int RadioGroup::ItemIndex() const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void RadioGroup::SetItemIndex(int index)
{
    // An index out of range leaves the selection as it is, which also covers the constructor's
    // call for an empty list.
    if (index >= 0 && index < Count())
        Button(index)->setChecked(true);
}

void RadioGroup::SetItemOverlay(int index, QWidget* overlay, int blanks)
{
    overlay_ = overlay;
    overlayIndex_ = index;
    overlayBlanks_ = blanks;
    overlay_->setParent(this);
    PlaceOverlay();
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    PlaceOverlay();
}

void RadioGroup::PlaceOverlay()
{
    if (overlay_ == nullptr)
        return;
    const QRadioButton* button = Button(overlayIndex_);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect text =
        button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    const int width = button->fontMetrics().horizontalAdvance(button->text().left(overlayBlanks_));
    const int height = overlay_->sizeHint().height();
    const QRect item = button->geometry();
    // An item at y 20 and 24 high with an overlay 18 high gives y 20 + (24 - 18) / 2 = 23, so the
    // overlay sits centred on its item.
    overlay_->setGeometry(item.x() + text.x(), item.y() + (item.height() - height) / 2, width,
                          height);
    overlay_->raise();
}

void RadioGroup::AlignSuffix(const QString& suffix)
{
    for (RadioItem* button : buttons_)
        button->SetAlignedSuffix(suffix);
}

void RadioItem::SetAlignedSuffix(const QString& suffix)
{
    // A caption that does not end in the word keeps an empty suffix_, and sizeHint and paintEvent
    // then fall back to the plain button.
    suffix_ = text().endsWith(suffix) ? suffix : QString();
    updateGeometry();
    update();
}

// The caption without its end word and the blanks before it.
QString RadioItem::Lead() const
{
    QString lead = text().left(text().size() - suffix_.size());
    while (!lead.isEmpty() && lead.back().isSpace())
        lead.chop(1);
    return lead;
}

QSize RadioItem::sizeHint() const
{
    if (suffix_.isEmpty())
        return QRadioButton::sizeHint();
    QStyleOptionButton option;
    initStyleOption(&option);
    // Two full-width blanks are the least gap between the parts; a wider item gets a wider gap,
    // because the word is drawn at the right edge.
    option.text = Lead() + QString(2, QChar(0x3000)) + suffix_;
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    return style()->sizeFromContents(QStyle::CT_RadioButton, &option, text, this);
}

void RadioItem::paintEvent(QPaintEvent* event)
{
    if (suffix_.isEmpty()) {
        QRadioButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = Lead();
    painter.drawControl(QStyle::CE_RadioButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    // The word is painted apart from the style's control, so the colour for a disabled item has to
    // be picked here.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contents, Qt::AlignVCenter | Qt::AlignRight | Qt::TextShowMnemonic, suffix_);
}

void CenterOnScreen(QWidget& window)
{
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The frame with its title bar is centred, as move() places the frame's corner and not the
    // client area's.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QFont UiFont(int pixelSize, bool bold)
{
    // A copy, so the application's own font stays unchanged.
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace quillrow::app
