/*
 * Swaps in a Qt message handler for an object's lifetime: a fatal message ends the process, others
 * are formatted and queued, and the destructor prints the queue in order of arrival.
 */
#include "DisplayOpenGuard.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

DisplayOpenGuard* g_pGuard = nullptr;

}  // namespace

DisplayOpenGuard::DisplayOpenGuard(QString line) : m_line(std::move(line)) {
    g_pGuard = this;
    m_previous = qInstallMessageHandler(&DisplayOpenGuard::Handle);
}

DisplayOpenGuard::~DisplayOpenGuard() {
    // The handler goes back before the pointer is cleared, because Handle uses g_pGuard without a
    // null check.
    qInstallMessageHandler(m_previous);
    g_pGuard = nullptr;
    for (const QString& held : m_held) {
        std::fprintf(stderr, "%s\n", qPrintable(held));
    }
}

void DisplayOpenGuard::Handle(QtMsgType type, const QMessageLogContext& context,
                              const QString& text) {
    if (type != QtFatalMsg) {
        g_pGuard->m_held.append(qFormatLogMessage(type, context, text));
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(g_pGuard->m_line));
    std::fflush(stderr);
    // Qt would abort() once this returns; nothing of the program has started that needs ending.
    std::_Exit(1);
}
