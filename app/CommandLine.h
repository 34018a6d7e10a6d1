#pragma once
// The program's command line. The window takes nothing from it: --help, --help-all and --version
// print and end the program before any window opens, and --quit-after closes the main window by
// itself after a while, so that an installation can be checked unattended (for example
// offscreen).
// The whole command line is read before the application object exists, because that object
// connects to the display: a mistyped option must be reported (status 2) on a machine without
// one too. So the options Qt takes for itself (-platform, -display, -style ...) are known here
// as well: accepted, and listed by --help-all.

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
    bool AsksForHelpAll() const { return m_parser.isSet(m_helpAll); }
    bool AsksForVersion() const { return m_parser.isSet(m_version); }
    // The text of --help (usage line, description and options), or of --help-all, which adds
    // Qt's own options.
    QString HelpText() const { return m_parser.helpText(); }
    QString HelpAllText() const;
    QString Error() const { return m_strError; }
    // Milliseconds after which the main window closes itself; -1 when not asked.
    int QuitAfterMs() const { return m_nQuitAfterMs; }
    // Whether the window would have nowhere to go: no platform named (-platform, QT_QPA_PLATFORM)
    // and no display (-display, DISPLAY, WAYLAND_DISPLAY). Qt's application object would abort
    // the program there, so it is told in one line instead (NoDisplayText) and ends with status 1.
    bool FindsNoDisplay() const;
    static QString NoDisplayText(const QString& programName);
    // The line for a display that was named but cannot be opened (DISPLAY=:9 and no X server
    // there), naming what Qt was given.
    QString CannotOpenDisplayText(const QString& programName) const;

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_helpAll;
    QCommandLineOption m_version;
    QCommandLineOption m_quitAfter;
    int m_nQuitAfterMs = -1;
    QString m_strError;
};
