// quillrow: the desktop program.
//
//   quillrow [FOLDER]    starts with FOLDER current in the folder tree

#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace quillrow::app;
    const PdfWriterRegistration pdfWriter;
    QApplication application(argc, argv);
    PrepareApplication(application);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes directory lists of folder trees."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("folder"),
        QStringLiteral("The folder to start in (default: the current one)."),
        QStringLiteral("[FOLDER]"));
    parser.process(application);

    QtDialogs dialogs;
    Program program(dialogs);
    if (!parser.positionalArguments().isEmpty()) {
        const QString folder = parser.positionalArguments().front();
        if (!program.Main().OpenFolder(folder))
            std::fprintf(stderr, "quillrow: %s: cannot open the folder\n", qPrintable(folder));
    }
    program.Main().show();
    return QApplication::exec();
}
