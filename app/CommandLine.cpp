/*
 * Parses the arguments with a QCommandLineParser and keeps the outcome for later questions. The
 * constructor fills the parser once from a table of Qt's options; Read then parses, checks and
 * stores either a delay or an error text. The two display methods that are not static look up what
 * that parse left behind, so they need Read first. Nothing here prints or exits: texts go back to
 * the caller.
 */
#include "CommandLine.h"

#include <QCoreApplication>

namespace {

// One row of the table below. The name has no dashes, and the description stays untranslated until
// MakeQtOption runs, because QT_TRANSLATE_NOOP only marks the string.
struct QtOption {
    const char* name;
    // When set, the parser takes the following argument as the value. With "-platform offscreen",
    // a null here would leave "offscreen" as a positional argument, which Read refuses.
    const char* valueName;  // nullptr for a switch
    const char* description;
};

// The options that QCoreApplication, QGuiApplication, QApplication and the xcb platform take out
// of the arguments (Qt 6.4), found by handing each to a QApplication and looking at what it left.
// Qt also takes each with two dashes.
const QtOption kQtOptions[] = {
    {"platform", "platformName[:options]",
     QT_TRANSLATE_NOOP("CommandLine", "Qt's platform plugin (xcb, wayland, offscreen ...).")},
    {"platformpluginpath", "path",
     QT_TRANSLATE_NOOP("CommandLine", "Path to the platform plugins.")},
    {"platformtheme", "theme", QT_TRANSLATE_NOOP("CommandLine", "Platform theme.")},
    {"plugin", "plugin", QT_TRANSLATE_NOOP("CommandLine", "An additional plugin to load.")},
    {"display", "display", QT_TRANSLATE_NOOP("CommandLine", "The X display (xcb), like :0.")},
    {"qwindowgeometry", "geometry",
     QT_TRANSLATE_NOOP("CommandLine", "Geometry of the main window, like 600x700+50+50.")},
    {"geometry", "geometry", QT_TRANSLATE_NOOP("CommandLine", "Same as -qwindowgeometry (xcb).")},
    {"qwindowtitle", "title", QT_TRANSLATE_NOOP("CommandLine", "Title of the first window.")},
    {"title", "title", QT_TRANSLATE_NOOP("CommandLine", "Same as -qwindowtitle (xcb).")},
    {"qwindowicon", "icon", QT_TRANSLATE_NOOP("CommandLine", "Default window icon.")},
    {"icon", "icon", QT_TRANSLATE_NOOP("CommandLine", "Same as -qwindowicon (xcb).")},
    {"name", "name", QT_TRANSLATE_NOOP("CommandLine", "The window class's instance name (xcb).")},
    {"visual", "id", QT_TRANSLATE_NOOP("CommandLine", "The X visual to use (xcb).")},
    {"nograb", nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "Never grab the mouse or keyboard (xcb).")},
    {"dograb", nullptr, QT_TRANSLATE_NOOP("CommandLine", "Grab even under a debugger (xcb).")},
    {"style", "style", QT_TRANSLATE_NOOP("CommandLine", "Widget style (Fusion, Windows ...).")},
    {"stylesheet", "file", QT_TRANSLATE_NOOP("CommandLine", "A Qt style sheet to apply.")},
    {"reverse", nullptr, QT_TRANSLATE_NOOP("CommandLine", "Lay windows out right to left.")},
    {"session", "session", QT_TRANSLATE_NOOP("CommandLine", "Session to restore.")},
    {"widgetcount", nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "Print the number of widgets left at the end.")},
    {"testability", nullptr, QT_TRANSLATE_NOOP("CommandLine", "Load Qt's testability plugin.")},
    {"qmljsdebugger", "value", QT_TRANSLATE_NOOP("CommandLine", "QML debugger settings.")},
};

QCommandLineOption MakeQtOption(const QtOption& option, bool listed) {
    QCommandLineOption made(QString::fromLatin1(option.name),
                            QCoreApplication::translate("CommandLine", option.description));
    if (option.valueName) {
        made.setValueName(QString::fromLatin1(option.valueName));
    }
    if (!listed) {
        // A hidden option is still parsed and its value can still be read; it only drops out of
        // the help text.
        made.setFlags(QCommandLineOption::HiddenFromHelp);
    }
    return made;
}

// Our options first, Qt's after them: --help lists ours, --help-all both.
void AddOptions(QCommandLineParser& parser, const QCommandLineOption& quitAfter, bool listQt) {
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Veltrix Terminal: a serial-port terminal for bringing up devices and configuring "
        "wireless UART modules."));
    // Qt's options are words after one dash (-platform, -style), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(quitAfter);
    for (const QtOption& option : kQtOptions) {
        // The parser refuses a name it already holds, so a row cannot reuse help, help-all,
        // version or quit-after.
        parser.addOption(MakeQtOption(option, listQt));
    }
}

}  // namespace

// m_parser is declared first, so it exists when the initialisers below call into it. m_helpAll is
// not added to the parser: addHelpOption already registers help-all, and isSet looks an option up
// by its name.
CommandLine::CommandLine()
    : m_help(m_parser.addHelpOption()),
      m_helpAll(QStringLiteral("help-all")),
      m_version(m_parser.addVersionOption()),
      m_quitAfter(QStringLiteral("quit-after"),
                  QCoreApplication::translate(
                      "CommandLine",
                      "Close the main window after <ms> milliseconds, as its close button does, "
                      "and exit (to check an installation)."),
                  QStringLiteral("ms")) {
    AddOptions(m_parser, m_quitAfter, false);
}

QString CommandLine::HelpAllText() const {
    // A fresh parser, because an option already added to m_parser cannot be unhidden there. It
    // parses no arguments, so the text does not depend on Read.
    QCommandLineParser all;
    all.addHelpOption();
    all.addVersionOption();
    AddOptions(all, m_quitAfter, true);
    return all.helpText();
}

// Resets both results first, so it can be called again and a failure leaves the delay at -1. The
// checks stop at the first problem.
bool CommandLine::Read(const QStringList& arguments) {
    m_nQuitAfterMs = -1;
    m_strError.clear();
    // parse() only reports an unknown option or a missing value, while process() would print the
    // error and exit by itself.
    if (!m_parser.parse(arguments)) {
        m_strError = m_parser.errorText();
        return false;
    }
    if (!m_parser.positionalArguments().isEmpty()) {
        m_strError = QCoreApplication::translate(
                         "CommandLine",
                         "Unexpected argument '%1': the program takes no file or port names; "
                         "choose the port in the window.")
                         .arg(m_parser.positionalArguments().constFirst());
        return false;
    }
    if (m_parser.isSet(m_quitAfter)) {
        bool ok = false;
        const QString text = m_parser.value(m_quitAfter);
        const int ms = text.toInt(&ok);
        // toInt fails on empty text, letters and overflow: 0 and 1500 pass, 2147483648 does not.
        // Refusing negative numbers keeps -1 free to mean that no delay was given.
        if (!ok || ms < 0) {
            m_strError =
                QCoreApplication::translate(
                    "CommandLine", "--quit-after takes a number of milliseconds, not '%1'.")
                    .arg(text);
            return false;
        }
        m_nQuitAfterMs = ms;
    }
    return true;
}

bool CommandLine::FindsNoDisplay() const {
    for (const char* named : {"platform", "display"}) {
        // value() is empty for an option that was left out as well as for one given an empty
        // value. It finds both by name, so their rows in kQtOptions must stay.
        if (!m_parser.value(QString::fromLatin1(named)).isEmpty()) {
            return false;
        }
    }
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable)) {
            return false;
        }
    }
    return true;
}

QString CommandLine::NoDisplayText(const QString& programName) {
    //: One line on standard error; %1 is the program's name.
    return QCoreApplication::translate(
               "CommandLine",
               "%1: no display was found (DISPLAY and WAYLAND_DISPLAY are empty); start it from a "
               "desktop session, with QT_QPA_PLATFORM=offscreen for a window nobody sees, or on "
               "a virtual display: xvfb-run -a %1")
        .arg(programName);
}

// The first source that is not empty wins: "-platform xcb" with DISPLAY=:9 is told as "-platform
// xcb", and DISPLAY=:9 alone as "DISPLAY=:9". The text in brackets is empty only where
// FindsNoDisplay() is true, since both test the same five sources.
QString CommandLine::CannotOpenDisplayText(const QString& programName) const {
    // In the order Qt looks at them: a platform named first, then the display it goes to.
    QString given;
    for (const char* option : {"platform", "display"}) {
        const QString value = m_parser.value(QString::fromLatin1(option));
        if (given.isEmpty() && !value.isEmpty()) {
            // One arg() call fills both places in a single pass, so a "%1" inside the value is not
            // replaced.
            given = QStringLiteral("-%1 %2").arg(QLatin1String(option), value);
        }
    }
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (given.isEmpty() && !qEnvironmentVariableIsEmpty(variable)) {
            given = QStringLiteral("%1=%2").arg(QLatin1String(variable),
                                                qEnvironmentVariable(variable));
        }
    }
    //: One line on standard error; %1 is the program's name, %2 what named the display
    //: ("DISPLAY=:9").
    return QCoreApplication::translate(
               "CommandLine",
               "%1: the display cannot be opened (%2); start it from a desktop session, with "
               "QT_QPA_PLATFORM=offscreen for a window nobody sees, or on a virtual display: "
               "xvfb-run -a %1")
        .arg(programName, given);
}
