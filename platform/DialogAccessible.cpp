#include "DialogAccessible.h"

#include <QMenu>

#include "Dialog.h"
#include "PopupMenuAccessible.h"

namespace platform {

namespace {

QAccessibleInterface* DialogFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::Dialog") && object && object->isWidgetType()) {
        return new DialogAccessible(static_cast<Dialog*>(object));
    }
    // The window menu hangs below its dialog.
    if (className == QLatin1String("QMenu") && object) {
        const auto* dialog = qobject_cast<const Dialog*>(object->parent());
        if (dialog != nullptr && dialog->SystemMenu() == object) {
            return new PopupMenuAccessible(static_cast<QMenu*>(object));
        }
    }
    return nullptr;
}

}  // namespace

DialogAccessible::DialogAccessible(Dialog* dialog)
    : QAccessibleWidget(dialog, QAccessible::Dialog) {}

void DialogAccessible::InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(DialogFactory);
        return true;
    }();
    (void)installed;
}

QMenu* DialogAccessible::WindowMenu() const {
    return static_cast<const Dialog*>(widget())->SystemMenu();
}

int DialogAccessible::childCount() const {
    return QAccessibleWidget::childCount() + (WindowMenu() ? 1 : 0);
}

QAccessibleInterface* DialogAccessible::child(int index) const {
    if (index == QAccessibleWidget::childCount()) {
        if (QMenu* menu = WindowMenu()) {
            return QAccessible::queryAccessibleInterface(menu);
        }
    }
    return QAccessibleWidget::child(index);
}

int DialogAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child && child->object() != nullptr && child->object() == WindowMenu()) {
        return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
}

}  // namespace platform
