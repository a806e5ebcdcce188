// quillrow: the desktop program.

#include "app/Dialogs.h"
#include "app/Main.h"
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
    program.Form1().show();
    return QApplication::exec();
}
