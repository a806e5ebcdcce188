/*
 * Converts text between QString and bytes that are either UTF-8 or code page 932. UTF-8 is the
 * bridge: the platform functions go between code page 932 and UTF-8, and Qt goes between UTF-8 and
 * QString. The list functions choose by the encoding given, the message function by looking at the
 * bytes.
 */
#include "app/CodeText.h"

#include "platform/CodePage.h"

namespace quillrow::app {

QString FromListText(std::string_view text, listing::ListEncoding encoding)
{
    if (encoding == listing::ListEncoding::Utf8)
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return FromCp932(text);
}

std::string ToListText(const QString& text, listing::ListEncoding encoding)
{
    if (encoding == listing::ListEncoding::Utf8)
        return text.toUtf8().toStdString();
    return ToCp932(text);
}

QString FromCp932(std::string_view cp932)
{
    const std::string utf8 = platform::Cp932ToUtf8(cp932);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToCp932(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return platform::Utf8ToCp932(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString NativeToDisplay(std::string_view native)
{
    return FromCp932(platform::NameToCp932(native));
}

// UTF-8 is tested first because its byte patterns are strict, while Japanese text in code page 932
// seldom happens to fit them.
QString MessageText(std::string_view message)
{
    if (platform::IsValidUtf8(message))
        return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    return FromCp932(message);
}

} // namespace quillrow::app
