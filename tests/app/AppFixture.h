#pragma once

// What the window tests share: the program made as at start with scripted
// dialogs, folder trees in a temporary folder, and file and text helpers.

#include "ScriptedDialogs.h"
#include "app/document/CodeText.h"
#include "app/widgets/Controls.h"
#include "app/widgets/ListingTextView.h"
#include "app/widgets/PlainTextView.h"
#include "app/windows/ListingProgressDialog.h"
#include "app/windows/MainWindow.h"
#include "app/windows/OptionsDialog.h"

// The editor's headers use Qt's keywords, which this program leaves off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals
#include "app/Startup.h"
#include "platform/CodePage.h"
#include "platform/Path.h"
#include "support/TempTree.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quillrow::testing {

// The program as it starts: main window, options window, about box.
struct AppUnderTest {
    // Each window starts from no remembered settings unless told to keep
    // what an earlier one left.
    explicit AppUnderTest(bool keepSettings = false)
        : settingsReady((keepSettings || (ClearSettings(), true)))
    {
        window.show();
    }

    static void ClearSettings()
    {
        QSettings(QStringLiteral("Quillrow"), QStringLiteral("Quillrow")).clear();
    }

    bool settingsReady;
    ScriptedDialogs dialogs;
    app::Program program{dialogs};
    app::MainWindow& window = program.Main();
    app::OptionsDialog& options = program.Options();

    // The main window's widgets the tests use most.
    app::PlainTextView* View() const { return Child<app::PlainTextView>(window, "Memo1"); }
    app::ListDocument& Document() const { return View()->Document(); }
    // The editor inside the text view, for keys, selection and scrolling.
    QsciScintilla* Editor() const { return Child<QsciScintilla>(window, "textEditor"); }
    QAction* Action(const char* name) const { return Child<QAction>(window, name); }

    std::vector<std::string> Lines() const { return Document().Lines(); }
    bool Modified() const { return Document().IsModified(); }
    QString FileCount() const { return Child<QLabel>(window, "Label3")->text(); }
    QString FolderCount() const { return Child<QLabel>(window, "Label4")->text(); }

    // Makes the folder current and presses the list button.
    void List(const std::string& folder)
    {
        QVERIFY(window.SetStartFolder(folder));
        QTest::mouseClick(Child<QPushButton>(window, "btnGo"), Qt::LeftButton);
    }
};

// The state of the progress window when its run has ended, read by the
// window's script just before it presses "完了(&E)".
struct FinalProgress {
    QString status, panel, button;
    bool labelsVisible = true;
    int maximum = -1, position = -1;
    QStringList statuses;

    // The progress window's script that records all this, then closes.
    ScriptedDialogs::Script Recorder(bool pressStopFirst = false)
    {
        return [this, pressStopFirst](QDialog& window) {
            auto& form = static_cast<app::ListingProgressDialog&>(window);
            QObject::connect(&form, &app::ListingProgressDialog::StatusChanged, &form,
                             [this](const QString& text) { statuses << text; });
            QObject::connect(&form, &app::ListingProgressDialog::JobFinished, &form, [this, &form] {
                status = form.StatusText();
                panel = Child<QLabel>(form, "Panel1")->text();
                button = Child<QPushButton>(form, "Button1")->text();
                labelsVisible = Child<QLabel>(form, "lbDir")->isVisibleTo(&form);
                maximum = Child<QProgressBar>(form, "ProgressBar1")->maximum();
                position = Child<QProgressBar>(form, "ProgressBar1")->value();
            });
            if (pressStopFirst)
                ScriptedDialogs::StopThenClose(window);
            else
                ScriptedDialogs::CloseWhenFinished(window);
        };
    }
};

inline std::string Sjis(const char* utf8)
{
    return platform::Utf8ToCp932(utf8);
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The date text of a UTC time as the list writes it (tests run with TZ=UTC).
inline std::string DateText(std::time_t time)
{
    char text[32];
    std::tm tm{};
    ::gmtime_r(&time, &tm);
    std::strftime(text, sizeof text, "%Y/%m/%d ", &tm);
    return text + std::to_string(tm.tm_hour) + (tm.tm_min < 10 ? ":0" : ":") +
           std::to_string(tm.tm_min) + (tm.tm_sec < 10 ? ":0" : ":") + std::to_string(tm.tm_sec);
}

inline std::string Header(const std::string& folder)
{
    return Sjis("検索指定ディレクトリ： ") + folder;
}

// The offscreen platform says this for every fixed-size window it shows.
inline void QuietOffscreenWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains(QLatin1String("does not support propagateSizeHints")))
                previous(type, context, text);
        });
}

// Starts every window test: UTC dates, the program's face and texts.
inline void PrepareTests()
{
    // Settings go to a test folder, never to the user's own, and to a folder
    // of this test program's own: test programs run side by side, and each
    // window under test starts by clearing what it finds.
    QStandardPaths::setTestModeEnabled(true);
    static const QTemporaryDir settingsFolder(QDir::tempPath() +
                                              QStringLiteral("/quillrow-qttest-XXXXXX"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    UseUtc();
    QuietOffscreenWarnings();
    app::PrepareApplication(*qApp);
}

// Clicks a check box on its box, as a person does (its middle may lie
// beyond its text).
inline void ClickCheckBox(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Typing any text, as an input method hands it to the focused widget.
inline void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

inline QString Q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace quillrow::testing

// QCOMPARE of byte strings with readable output.
namespace QTest {
template <> inline char* toString(const std::string& text)
{
    return qstrdup(quillrow::platform::Cp932ToUtf8(text).c_str());
}
template <> inline char* toString(const std::vector<std::string>& lines)
{
    std::string joined = "\n";
    for (const auto& line : lines)
        joined += "  [" + quillrow::platform::Cp932ToUtf8(line) + "]\n";
    return qstrdup(joined.c_str());
}
} // namespace QTest
