// quillrow: the desktop program.
//
//   quillrow [FOLDER]    starts with FOLDER current in the folder tree

#include "app/Dialogs.h"
#include "app/Startup.h"
#include "app/windows/MainWindow.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

// The program's own texts are Japanese; so is its help.
constexpr const char* kHelp = R"(使い方: quillrow [オプション] [フォルダ]
フォルダのディレクトリリストを作成し、テキストとPDFに出力します。

引数:
  フォルダ        フォルダツリーで最初に開くフォルダ（省略時は前回のフォルダ、
                  なければ現在のフォルダ）

オプション:
  -h, --help      このヘルプを表示します。
  -V, --version   バージョンを表示します。

コマンドラインで使うには quillrow-cli --help を参照して下さい。
)";

bool Is(const char* argument, const char* shortName, const char* longName)
{
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace quillrow::app;
    // Help and version need no display.
    for (int i = 1; i < argc; ++i) {
        if (Is(argv[i], "-h", "--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (Is(argv[i], "-V", "--version")) {
            std::puts("quillrow " QUILLROW_VERSION);
            return 0;
        }
    }
    const PdfWriterRegistration pdfWriter;
    QApplication application(argc, argv);
    PrepareApplication(application);
    const QStringList arguments = QApplication::arguments().mid(1);
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "quillrow: 不明なオプション %s\n%s", qPrintable(argument), kHelp);
            return 2;
        }
    }

    QtDialogs dialogs;
    Program program(dialogs);
    program.Main().show();
    // Told in the window, where a program started from the desktop's menu
    // is seen, and on standard error.
    if (!arguments.isEmpty()) {
        const QString folder = arguments.front();
        QTimer::singleShot(0, &program.Main(),
                           [&program, folder] { program.Main().OpenStartFolder(folder); });
    }
    return QApplication::exec();
}
