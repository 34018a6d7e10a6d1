/*
 * Redirects message boxes to the innermost living recorder. Each recorder remembers the one active
 * before it and its destructor puts that one back, so recorders must be destroyed in reverse order
 * of creation.
 */
#include "MessageBoxRecorder.h"

namespace platform {

namespace {
MessageBoxRecorder* g_activeRecorder = nullptr;
}

MessageBoxRecorder::MessageBoxRecorder(int answer)
    : m_answer(answer), m_previous(g_activeRecorder) {
    g_activeRecorder = this;
}

MessageBoxRecorder::~MessageBoxRecorder() {
    g_activeRecorder = m_previous;
}

int MessageBoxRecorder::Record(const QString& text, const QString& caption, unsigned icon,
                               const QWidget* over) {
    if (!g_activeRecorder) {
        return -1;
    }
    g_activeRecorder->m_boxes.push_back({text, caption, icon, over});
    return g_activeRecorder->m_answer;
}

int MessageBoxRecorder::Choice() {
    return g_activeRecorder ? g_activeRecorder->m_choice : -1;
}

}  // namespace platform
