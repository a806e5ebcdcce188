#include "app/Startup.h"

#include "app/UiTexts.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/MainWindow.h"
#include "app/windows/OptionsDialog.h"
#include "pdf/fonts/PdfFontRegistry.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <stdexcept>

// The icons are compiled into the program's static library, whose resource
// registration the linker would otherwise leave out.
static void RegisterIcons()
{
    Q_INIT_RESOURCE(quillrow_icons);
}

namespace quillrow::app {
namespace {

// The Japanese Gothic faces a Linux desktop may have, the proportional ones
// first: Japanese desktop programs set their windows in a proportional Gothic.
const QStringList kUiFamilies = {
    QStringLiteral("IPAPGothic"),       QStringLiteral("IPAGothic"),
    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
    QStringLiteral("VL PGothic"),       QStringLiteral("TakaoPGothic"),
};

constexpr std::size_t kRegisteredFontCount = 28;

} // namespace

// The font table is constant, complete before main(); it is checked whole
// before any document can be made. The image converter enters the same name
// table with images_.
PdfWriterRegistration::PdfWriterRegistration()
{
    if (pdf::RegisteredFonts().size() != kRegisteredFontCount)
        throw std::logic_error("the PDF font registry is incomplete");
}

QIcon ProgramIcon()
{
    static const bool registered = (RegisterIcons(), true);
    (void)registered;
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quillrow-%1.png").arg(size), QSize(size, size));
    return icon;
}

void PrepareApplication(QApplication& application)
{
    QApplication::setApplicationName(texts::kAppTitle);
    QApplication::setApplicationDisplayName(texts::kAppTitle);
    QFont font = QApplication::font();
    font.setFamilies(kUiFamilies);
    font.setPixelSize(12);
    QApplication::setFont(font);
    // Qt's own dialogs (dates in the file dialog) speak as the windows do.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

Program::Program(Dialogs& dialogs)
    : main_(std::make_unique<MainWindow>(dialogs)),
      options_(std::make_unique<OptionsDialog>(dialogs, main_.get())),
      about_(std::make_unique<AboutDialog>(dialogs, main_.get()))
{
    main_->Attach(*options_, *about_);
    // Every window of the program shows the program's icon in its title bar.
    QApplication::setWindowIcon(ProgramIcon());
}

Program::~Program() = default;

} // namespace quillrow::app
