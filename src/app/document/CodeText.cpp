/*
 * Converts texts between the engine's bytes and Qt strings, with UTF-8 as the step in between.
 * List text follows the list's encoding, while native names go through code page 932 even for
 * display. Error messages are decoded by the exception's type, and by a UTF-8 check where the type
 * does not tell.
 */
#include "app/document/CodeText.h"

#include "pdf/PdfExceptions.h"
#include "platform/CodePage.h"
#include "report/ReportErrors.h"

#include <algorithm>

namespace quillrow::app {

std::size_t CharactersWithoutCp932Form(std::string_view fileBytes)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // substr stops at the end of the data, so a file shorter than three bytes just compares
    // unequal.
    const bool bom = fileBytes.substr(0, kBom.size()) == kBom;
    std::string_view text = bom ? fileBytes.substr(kBom.size()) : fileBytes;
    const bool nonAscii =
        std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    // After a BOM the text counts as UTF-8 without a validity check; pure ASCII has nothing to
    // lose either way.
    if (!nonAscii || (!bom && !platform::IsValidUtf8(text)))
        return 0;
    // Each character without a form becomes one '?' (a byte no code page 932
    // character ends in), so the '?' added are the characters lost.
    const std::string converted = platform::Utf8ToCp932(text);
    const auto marks = [](std::string_view bytes) {
        return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '?'));
    };
    return marks(converted) - marks(text);
}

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

QString ErrorText(const std::exception& error)
{
    // The message and its cause are in different encodings, so each is decoded by itself before
    // they are joined.
    if (const auto* fileError = dynamic_cast<const report::EFCreateError*>(&error))
        return FromCp932(fileError->what()) + QStringLiteral("\n(") +
               QString::fromLocal8Bit(fileError->Cause()) + QLatin1Char(')');
    if (dynamic_cast<const pdf::EPdfError*>(&error) != nullptr)
        return FromCp932(error.what());
    const std::string_view message = error.what();
    // Tested first because the way through code page 932 would turn characters it lacks into '?'.
    if (platform::IsValidUtf8(message))
        return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    return NativeToDisplay(message);
}

} // namespace quillrow::app
