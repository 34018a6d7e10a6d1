/*
 * Watches all events of the application and passes a key press to the Dialog that holds its
 * target, before the target gets it. A true result ends the delivery there; false lets it go on.
 * Alt+Space is taken first, to open the dialog's system menu.
 */
#include "PreTranslateFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include "Dialog.h"

namespace platform {

namespace {
PreTranslateFilter* g_filter = nullptr;
// Raised while SendDirect delivers, so that eventFilter lets the event through instead of offering
// it to the dialog again.
thread_local bool t_sendingDirect = false;
}  // namespace

void PreTranslateFilter::Install() {
    if (g_filter || !qApp) {
        return;
    }
    g_filter = new PreTranslateFilter;
    g_filter->setParent(qApp);
    qApp->installEventFilter(g_filter);
}

bool PreTranslateFilter::SendDirect(QWidget* target, QEvent* event) {
    t_sendingDirect = true;
    const bool handled = QCoreApplication::sendEvent(target, event);
    t_sendingDirect = false;
    return handled;
}

bool PreTranslateFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || t_sendingDirect || !watched->isWidgetType()) {
        return false;
    }
    auto* target = static_cast<QWidget*>(watched);
    // A key event travels from the focus widget up to its parents; look at it once, where it
    // starts.
    QWidget* focus = target->window()->focusWidget();
    // With a focus widget, only the press aimed at it counts, and the copies that climb to its
    // parents are passed over; without one, only the press aimed at the window itself counts.
    if (focus ? target != focus : !target->isWindow()) {
        return false;
    }
    auto* dialog = qobject_cast<Dialog*>(target->window());
    if (!dialog) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::AltModifier &&
        dialog->SystemMenu()) {
        dialog->SystemMenu()->popup(dialog->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    return dialog->PreTranslateMessage(target, event);
}

}  // namespace platform
