#include <signal.h>

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "CTerminalApp.h"
#include "CommandLine.h"
#include "DisplayOpenGuard.h"
#include "InterfaceLanguage.h"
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

// Help, version and a bad command line need no display: they are answered from a core
// application, which does not connect to a window system, so they also work over a plain ssh
// session. Returns the exit status.
int Answer(int argc, char** argv, bool understood) {
    QCoreApplication textOnly(argc, argv);
    // In the interface's language, Qt's words of the help too ("Usage:"); the texts are made as
    // the command line is read, so it is read again with the catalogue in place.
    InstallInterfaceLanguage(InterfaceLanguageOfUser());
    CommandLine commandLine;
    commandLine.Read(Arguments(argc, argv));
    if (!understood) {
        const QString name = QCoreApplication::applicationName();
        std::fprintf(
            stderr, "%s: %s\n%s\n", qPrintable(name), qPrintable(commandLine.Error()),
            qPrintable(QCoreApplication::translate("CommandLine", "Try '%1 --help'.").arg(name)));
        return 2;
    }
    if (commandLine.AsksForVersion()) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
    } else if (commandLine.AsksForHelpAll()) {
        std::fputs(qPrintable(commandLine.HelpAllText()), stdout);
    } else {
        std::fputs(qPrintable(commandLine.HelpText()), stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A write to a pipe or socket whose reader has gone (a log's named pipe, a server that reset
    // the connection) must fail with EPIPE where it happened, not end the program with the
    // connection and both panes.
    ::signal(SIGPIPE, SIG_IGN);
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTRIX_VERSION));
    CommandLine commandLine;
    const bool understood = commandLine.Read(Arguments(argc, argv));
    if (!understood || commandLine.AsksForHelp() || commandLine.AsksForHelpAll() ||
        commandLine.AsksForVersion()) {
        return Answer(argc, argv, understood);
    }
    if (commandLine.FindsNoDisplay()) {
        const QCoreApplication textOnly(argc, argv);
        std::fprintf(stderr, "%s\n",
                     qPrintable(CommandLine::NoDisplayText(QCoreApplication::applicationName())));
        return 1;
    }

    // A display named that is not there is told in one line, not by Qt's abort.
    auto displayGuard = std::make_unique<DisplayOpenGuard>(
        commandLine.CannotOpenDisplayText(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()));
    // No application name is given: message boxes without a window of their own carry the
    // executable's name, as the design wants.
    QApplication application(argc, argv);
    displayGuard.reset();
    InstallInterfaceLanguage(InterfaceLanguageOfUser());
    // Every window, and the task bar entry, shows the icon of the menu entry; the desktop file's
    // name ties the running program to that entry on Wayland.
    QApplication::setWindowIcon(res::LoadIcon(IDR_MAINFRAME));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELTRIX_APP_ID));
    if (commandLine.QuitAfterMs() >= 0) {
        // The timer fires from the main window's own event loop, so only once it is showing.
        QTimer::singleShot(commandLine.QuitAfterMs(), &application, [] {
            // A box over the window (a settings file that cannot be used) would hold the
            // window's end until someone answers it: nobody does in an unattended check.
            while (QWidget* modal = QApplication::activeModalWidget()) {
                if (modal == g_hMainWnd || !modal->close()) {
                    break;
                }
            }
            if (g_hMainWnd) {
                g_hMainWnd->close();
            }
        });
    }
    CTerminalApp theApp;
    theApp.InitInstance();
    return 0;
}
