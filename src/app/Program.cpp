// quillrow: the desktop program.

#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using namespace quillrow::app;
    const PdfWriterRegistration pdfWriter;
    QApplication application(argc, argv);
    PrepareApplication(application);
    QtDialogs dialogs;
    Program program(dialogs);
    program.Main().show();
    return QApplication::exec();
}
