#pragma once

// What the program remembers from one run to the next: the text view's font,
// the main window's size and place, the last folder. The listing options are
// not among them: they start at their defaults every time.

#include <QByteArray>
#include <QFont>
#include <optional>
#include <string>

namespace quillrow::app {

// The text view's font when none has been chosen: IPAGothic, whose every
// character is one or two columns wide, else the desktop's fixed-pitch font.
QFont DefaultListFont();

std::optional<QFont> RememberedListFont();
void RememberListFont(const QFont& font);

QByteArray RememberedGeometry();
void RememberGeometry(const QByteArray& geometry);

std::string RememberedFolder();
void RememberFolder(const std::string& folder);

} // namespace quillrow::app
