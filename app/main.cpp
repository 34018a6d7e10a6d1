#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "CTerminalApp.h"
#include "CommandLine.h"
#include "platform/Dialog.h"
#include "res/Resources.h"
#include "res/resource.h"

namespace {

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// --help and --version need no display: they print from a core application, which does not
// connect to a window system, so they also work over a plain ssh session.
int PrintText(int argc, char** argv, const CommandLine& commandLine) {
    QCoreApplication textOnly(argc, argv);
    if (commandLine.AsksForVersion()) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
    } else {
        std::fputs(qPrintable(commandLine.HelpText()), stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTRIX_VERSION));
    CommandLine commandLine;
    // A first reading only looks for --help and --version; its errors wait for the second one,
    // because Qt's own options are still among the arguments here.
    commandLine.Read(Arguments(argc, argv));
    if (commandLine.AsksForHelp() || commandLine.AsksForVersion()) {
        return PrintText(argc, argv, commandLine);
    }

    QApplication application(argc, argv);
    // No application name is given: message boxes without a window of their own carry the
    // executable's name, as the design wants.
    if (!commandLine.Read(QApplication::arguments())) {
        const QString name = QApplication::applicationName();
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(name),
                     qPrintable(commandLine.Error()), qPrintable(name));
        return 2;
    }
    // Every window, and the task bar entry, shows the icon of the menu entry; the desktop file's
    // name ties the running program to that entry on Wayland.
    QApplication::setWindowIcon(res::LoadIcon(IDR_MAINFRAME));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELTRIX_APP_ID));
    if (commandLine.QuitAfterMs() >= 0) {
        // The timer fires from the main window's own event loop, so only once it is showing.
        QTimer::singleShot(commandLine.QuitAfterMs(), &application, [] {
            if (g_hMainWnd) {
                g_hMainWnd->close();
            }
        });
    }
    CTerminalApp theApp;
    theApp.InitInstance();
    return 0;
}
