/*
 * Turns progress calls into one text line that is redrawn in place on a given descriptor. The
 * setters store state, converting code page 932 text to UTF-8; Line composes the bar from that
 * state and Draw writes it. MaybeDraw drops redraws that come too soon, which loses nothing
 * because the next draw starts from the stored state again.
 */
#include "cli/ProgressBar.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <unistd.h>

namespace quillrow::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

} // namespace

ProgressBar::ProgressBar(int fd) : fd_(fd) {}

void ProgressBar::Begin()
{
    status_ = "PDF出力進捗";
    panel_.clear();
    folder_.clear();
    maximum_ = 100;
    position_ = 0;
    shown_ = true;
    Draw(false);
}

void ProgressBar::End()
{
    // Only Begin sets shown_, so End without Begin, or a second End, writes nothing.
    if (shown_)
        Draw(true);
    shown_ = false;
}

void ProgressBar::SetStatusText(std::string_view text)
{
    status_ = platform::Cp932ToUtf8(text);
    MaybeDraw();
}

void ProgressBar::SetPanelCaption(std::string_view text)
{
    panel_ = platform::Cp932ToUtf8(text);
}

void ProgressBar::SetButtonCaption(std::string_view)
{
    Draw(true);
}

void ProgressBar::SetFolderText(std::string_view text)
{
    folder_ = platform::Cp932ToUtf8(text);
    MaybeDraw();
}

void ProgressBar::SetProgressMaximum(std::int64_t maximum)
{
    maximum_ = maximum;
}

void ProgressBar::SetProgressPosition(std::int64_t position)
{
    position_ = position;
    MaybeDraw();
}

std::string ProgressBar::Line() const
{
    // A maximum of at least 1 keeps the divisions below from dividing by zero. Position 45 of 200
    // fills 45 * 30 / 200 = 6 cells, leaves 24 dots and shows 22%.
    const std::int64_t maximum = std::max<std::int64_t>(maximum_, 1);
    const std::int64_t position = std::clamp<std::int64_t>(position_, 0, maximum);
    const auto filled = static_cast<int>(position * kBarWidth / maximum);
    std::string line = "[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    line += "] " + std::to_string(position * 100 / maximum) + "% ";
    if (!panel_.empty())
        line += panel_ + " ";
    line += status_;
    if (labelsVisible_ && !folder_.empty())
        line += " " + folder_;
    return line;
}

void ProgressBar::MaybeDraw()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ < kRedrawInterval)
        return;
    lastDraw_ = now;
    Draw(false);
}

void ProgressBar::Draw(bool final)
{
    // Carriage return and erase-line keep the bar on one terminal line.
    std::string text = "\r\x1b[K" + Line();
    if (final)
        text.push_back('\n');
    [[maybe_unused]] const auto ignored = ::write(fd_, text.data(), text.size());
}

} // namespace quillrow::cli
