#pragma once
// The program's command line. The window takes nothing from it: --help and --version print and
// end the program before any window opens, and --quit-after closes the main window by itself
// after a while, so that an installation can be checked unattended (for example offscreen).
// Qt's own options (-platform, -display, -style ...) are QApplication's and are taken out of the
// arguments before this class reads them.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class CommandLine {
public:
    CommandLine();

    // Reads the arguments, the program's name first. False on a bad command line, with
    // Error() saying why.
    bool Read(const QStringList& arguments);

    bool AsksForHelp() const { return m_parser.isSet(m_help); }
    bool AsksForVersion() const { return m_parser.isSet(m_version); }
    // The text of --help: usage line, description and options.
    QString HelpText() const { return m_parser.helpText(); }
    QString Error() const { return m_strError; }
    // Milliseconds after which the main window closes itself; -1 when not asked.
    int QuitAfterMs() const { return m_nQuitAfterMs; }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_quitAfter;
    int m_nQuitAfterMs = -1;
    QString m_strError;
};
