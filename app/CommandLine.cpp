#include "CommandLine.h"

CommandLine::CommandLine()
    : m_help(m_parser.addHelpOption()),
      m_version(m_parser.addVersionOption()),
      m_quitAfter(QStringLiteral("quit-after"),
                  QStringLiteral("Close the main window after <ms> milliseconds, as its close box "
                                 "does, and end (for checking an installation)."),
                  QStringLiteral("ms")) {
    m_parser.setApplicationDescription(
        QStringLiteral("Veltrix Terminal: a serial-port terminal for bringing up devices and "
                       "configuring wireless UART modules."));
    m_parser.addOption(m_quitAfter);
}

bool CommandLine::Read(const QStringList& arguments) {
    m_nQuitAfterMs = -1;
    m_strError.clear();
    if (!m_parser.parse(arguments)) {
        m_strError = m_parser.errorText();
        return false;
    }
    if (!m_parser.positionalArguments().isEmpty()) {
        m_strError = QStringLiteral(
                         "Unexpected argument '%1': the program takes no file or port "
                         "names; choose the port in the window.")
                         .arg(m_parser.positionalArguments().constFirst());
        return false;
    }
    if (m_parser.isSet(m_quitAfter)) {
        bool ok = false;
        const QString text = m_parser.value(m_quitAfter);
        const int ms = text.toInt(&ok);
        if (!ok || ms < 0) {
            m_strError =
                QStringLiteral("--quit-after wants a number of milliseconds, not '%1'.").arg(text);
            return false;
        }
        m_nQuitAfterMs = ms;
    }
    return true;
}
