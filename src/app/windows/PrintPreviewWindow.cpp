/*
 * Shows the pages of the PDF export on screen, laid out by the same TextExporter that the export
 * uses. The constructor counts the pages; after that ShowPage has the exporter lay out one page
 * and hands what it placed to the ReportView. The buttons, page box and page keys all end in
 * ShowPage, which clamps the number and keeps the box in step. Lines come through FetchedLines,
 * which asks the caller's fetcher for blocks and keeps the last two. The view watches a page owned
 * by the exporter, so it must be detached before the exporter goes.
 */
#include "app/windows/PrintPreviewWindow.h"

#include "app/UiTexts.h"
#include "app/document/CodeText.h"
#include "app/document/ListDocument.h"
#include "app/widgets/ReportView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quillrow::app {

// The function holds a reference to the view, which must outlive it and any preview that uses it.
PreviewLineFetcher TextViewLineFetcher(const ListDocument& view)
{
    return [&view](std::size_t first, std::size_t count) { return view.LinesAt(first, count); };
}

// The fetcher's lines, a block at a time: a page's lines stay valid while
// the page is laid out, and reading every line in order (to count wrapped
// pages) fetches each block once.
class PrintPreviewWindow::FetchedLines : public exporter::LineSource {
public:
    FetchedLines(std::size_t count, PreviewLineFetcher fetch)
        : count_(count),
          fetch_(std::move(fetch))
    {
    }
    std::size_t Count() const override { return count_; }
    // Looks in the two blocks held before fetching. The returned view points into a block and goes
    // stale once two further blocks have been fetched.
    std::string_view Line(std::size_t index) const override
    {
        // The first comparison keeps the unsigned subtraction from wrapping for an index before
        // the block. A block not yet filled has no lines and never matches.
        for (const Block* block : {&current_, &previous_})
            if (index >= block->First && index - block->First < block->Lines.size())
                return block->Lines[index - block->First];
        // Moving the vector hands over its buffer, so views into the block that was current stay
        // valid while it is the previous one.
        previous_ = std::move(current_);
        // Rounds down to a block border: index 5000 gives 5000 / 4096 * 4096 = 4096.
        current_.First = index / kBlock * kBlock;
        // The last block may be short: with 10000 lines, the block from 8192 asks for 1808.
        current_.Lines = fetch_(current_.First, std::min(kBlock, count_ - current_.First));
        // at throws when the fetcher returns fewer lines than asked for, instead of reading past
        // the end.
        return current_.Lines.at(index - current_.First);
    }

private:
    static constexpr std::size_t kBlock = 4096;
    struct Block {
        std::size_t First = 0;
        std::vector<std::string> Lines;
    };
    std::size_t count_;
    PreviewLineFetcher fetch_;
    // Line is const for its callers, so the cache it refills has to be mutable. Two blocks are
    // kept because a page can cross a block border.
    mutable Block current_, previous_;
};

namespace {

QToolButton* ToolButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

} // namespace

PrintPreviewWindow::PrintPreviewWindow(std::size_t lineCount, PreviewLineFetcher fetch,
                                       QWidget* parent)
    : PrintPreviewWindow(lineCount, std::move(fetch), listing::ListEncoding::ShiftJis, {}, {},
                         parent)
{
}

PrintPreviewWindow::PrintPreviewWindow(std::size_t lineCount, PreviewLineFetcher fetch,
                                       listing::ListEncoding encoding,
                                       const exporter::PageSetup& setup,
                                       exporter::PageFields fields, QWidget* parent)
    : QDialog(parent),
      lines_(std::make_unique<FetchedLines>(lineCount, std::move(fetch))),
      exporter_(std::make_unique<exporter::TextExporter>(encoding, setup, std::move(fields)))
{
    // Set here and not in the initializer list: pageCount_ is declared before exporter_ and would
    // be initialized before the exporter exists.
    pageCount_ = exporter_->Paginate(*lines_);
    setObjectName(QStringLiteral("PrintPreviewWindow"));
    setWindowTitle(texts::kMenuPrintPreview);

    auto* previous = ToolButton(QStringLiteral("previousPage"), QStringLiteral("◀"), this);
    auto* next = ToolButton(QStringLiteral("nextPage"), QStringLiteral("▶"), this);
    pageBox_ = new QSpinBox(this);
    pageBox_->setObjectName(QStringLiteral("pageNumber"));
    // The spin box holds an int, so a larger page count is capped for the box only.
    pageBox_->setRange(1, static_cast<int>(std::min<std::size_t>(pageCount_, INT32_MAX)));
    // Without this, typing 120 would lay out pages 1 and 12 on the way.
    pageBox_->setKeyboardTracking(false);
    pageBox_->setMinimumWidth(90);
    pageCountLabel_ = new QLabel(texts::kPreviewPageCount.arg(pageCount_), this);
    pageCountLabel_->setObjectName(QStringLiteral("pageCount"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    zoomBox_->addItems({std::begin(texts::kPreviewZoomItems), std::end(texts::kPreviewZoomItems)});
    designBox_ = new QCheckBox(texts::kPreviewDesignView, this);
    designBox_->setObjectName(QStringLiteral("designView"));
    auto* save = new QPushButton(texts::kPreviewSavePdf, this);
    save->setObjectName(QStringLiteral("savePdf"));
    auto* close = new QPushButton(texts::kPreviewClose, this);
    close->setObjectName(QStringLiteral("closePreview"));
    // Enter in the page box turns to that page; it must not press a button.
    save->setAutoDefault(false);
    close->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(previous);
    bar->addWidget(pageBox_);
    bar->addWidget(pageCountLabel_);
    bar->addWidget(next);
    bar->addSpacing(16);
    bar->addWidget(zoomBox_);
    bar->addWidget(designBox_);
    bar->addStretch();
    bar->addWidget(save);
    bar->addWidget(close);

    view_ = new ReportView;
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("previewArea"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area takes ownership of the view, which was made without a parent.
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    // page_ is unsigned: on page 0 the subtraction would wrap and ShowPage would clamp it to the
    // last page.
    connect(previous, &QToolButton::clicked, this, [this] {
        if (page_ > 0)
            ShowPage(page_ - 1);
    });
    // No check is needed at the end, as ShowPage clamps to the last page and then finds nothing to
    // do.
    connect(next, &QToolButton::clicked, this, [this] { ShowPage(page_ + 1); });
    connect(pageBox_, &QSpinBox::valueChanged, this,
            [this](int value) { ShowPage(static_cast<std::size_t>(value - 1)); });
    // The combo box index is cast to ZoomMode, so the items must stand in the order of the enum.
    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetZoomMode(static_cast<ZoomMode>(index)); });
    connect(designBox_, &QCheckBox::toggled, view_, &ReportView::SetDesignView);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Page keys turn pages wherever the focus is, as in a reader.
    auto* pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageUp, &QShortcut::activated, previous, &QToolButton::click);
    auto* pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pageDown, &QShortcut::activated, next, &QToolButton::click);

    resize(900, 760);
    // The exporter reuses this one page object for all pages, so it is set once.
    view_->SetPage(&exporter_->Page());
    page_ = pageCount_; // forces the first fill
    ShowPage(0);
    ApplyZoom();
    save->setFocus();
}

// The members are destroyed after this body, but child widgets only later, in the base class.
PrintPreviewWindow::~PrintPreviewWindow()
{
    // The view is a child widget and outlives the components it watches.
    view_->SetPage(nullptr);
}

// Takes a page from 0 and clamps it. The count must be at least 1, or the subtraction would wrap.
void PrintPreviewWindow::ShowPage(std::size_t page)
{
    page = std::min(page, pageCount_ - 1);
    if (page == page_)
        return;
    page_ = page;
    // The layout must come before SetPlaced, which takes the lines placed by this call.
    exporter_->LayOutPage(*lines_, page);
    view_->SetPlaced(exporter_->Placed());
    // Setting the box would otherwise signal a change and call ShowPage again.
    const QSignalBlocker quiet(pageBox_);
    pageBox_->setValue(static_cast<int>(page + 1));
    scroll_->verticalScrollBar()->setValue(0);
}

const std::vector<exporter::PlacedLine>& PrintPreviewWindow::Placed() const
{
    return view_->Placed();
}

// Reached from the combo box and from code. The blocked signal avoids a second round, so ApplyZoom
// is called here directly.
void PrintPreviewWindow::SetZoomMode(ZoomMode mode)
{
    zoomMode_ = mode;
    const QSignalBlocker quiet(zoomBox_);
    zoomBox_->setCurrentIndex(static_cast<int>(mode));
    ApplyZoom();
}

void PrintPreviewWindow::ApplyZoom()
{
    switch (zoomMode_) {
    case ZoomMode::FitWidth: {
        // A page is taller than wide: at the width of the area, its vertical
        // scroll bar shows.
        const int room = scroll_->width() - 2 * scroll_->frameWidth() -
                         scroll_->verticalScrollBar()->sizeHint().width();
        // Page widths are in points, 72 to the inch: 596 points at 96 dpi are about 795 pixels, so
        // a room of 880 pixels gives a zoom near 1.11.
        const double pagePixels = exporter_->Page().Width() * view_->logicalDpiX() / 72.0;
        // The lower bound keeps the zoom positive when the area is narrower than its scroll bar.
        view_->SetZoom(std::max(0.1, room / pagePixels));
        break;
    }
    case ZoomMode::Actual: view_->SetZoom(1.0); break;
    case ZoomMode::Double: view_->SetZoom(2.0); break;
    }
}

// Only the fitted zoom depends on the window's width; the fixed ones stay as they are.
void PrintPreviewWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (zoomMode_ == ZoomMode::FitWidth)
        ApplyZoom();
}

} // namespace quillrow::app
