/*
 * Gives check boxes, radio buttons and checkable push buttons an accessible interface whose toggle
 * and press actions both end in a button click. Once InstallFactory has run, Qt asks the factory
 * whenever an object needs an interface; the object made there reads its state, name and access
 * key from the live button at each call and keeps no copy.
 */
#include "ToggleButtonAccessible.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QRadioButton>

namespace platform {

namespace {

// Null leaves the object to Qt's other factories. The casts hold because the class name is
// compared first, and the three classes named all derive from QAbstractButton.
QAccessibleInterface* ToggleButtonFactory(const QString& className, QObject* object) {
    // A push-like check box ("Start READ-ALL") is a checkable push button.
    const bool pushLike = className == QLatin1String("QPushButton") &&
                          static_cast<QAbstractButton*>(object)->isCheckable();
    if (className == QLatin1String("QCheckBox") || className == QLatin1String("QRadioButton") ||
        pushLike) {
        return new ToggleButtonAccessible(static_cast<QAbstractButton*>(object));
    }
    return nullptr;
}

// "&Periodic" -> "Periodic", "R&&D" -> "R&D".
QString WithoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after an ampersand is copied unseen, so in "R&&D" the first & is dropped
        // and the second kept. An ampersand at the very end has nothing to mark and stays.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        plain.append(text[i]);
    }
    return plain;
}

}  // namespace

ToggleButtonAccessible::ToggleButtonAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, qobject_cast<QRadioButton*>(button) ? QAccessible::RadioButton
                                                                    : QAccessible::CheckBox) {}

void ToggleButtonAccessible::InstallFactory() {
    // The static's initialiser runs once, so later calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(ToggleButtonFactory);
        return true;
    }();
    (void)installed;
}

QAbstractButton* ToggleButtonAccessible::Button() const {
    return static_cast<QAbstractButton*>(widget());
}

QAccessible::State ToggleButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton* button = Button();
    state.checkable = true;
    state.checked = button->isChecked();
    // isChecked() is also true for a partly checked box; this flag is what tells the two apart.
    if (const auto* box = qobject_cast<const QCheckBox*>(button)) {
        state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
    }
    state.pressed = button->isDown();
    return state;
}

QString ToggleButtonAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            // A name set on the widget wins over its caption, which may not be unique in a dialog.
            return !Button()->accessibleName().isEmpty() ? Button()->accessibleName()
                                                         : WithoutMnemonic(Button()->text());
        case QAccessible::Accelerator: {
            const QKeySequence mnemonic = QKeySequence::mnemonic(Button()->text());
            return mnemonic.toString(QKeySequence::NativeText);
        }
        default:
            return QAccessibleWidget::text(t);
    }
}

QStringList ToggleButtonAccessible::actionNames() const {
    return {toggleAction(), pressAction()};
}

void ToggleButtonAccessible::doAction(const QString& actionName) {
    // A disabled or hidden button ignores the request, as it would a user's click.
    if (!Button()->isEnabled() || !Button()->isVisible()) {
        return;
    }
    if (actionName == toggleAction() || actionName == pressAction()) {
        // As Qt presses a button for a screen reader: a click a moment later, so that the
        // reader's call returns before the handler can open a message box.
        Button()->animateClick();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList ToggleButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    const QString accelerator = text(QAccessible::Accelerator);
    if ((actionName == toggleAction() || actionName == pressAction()) && !accelerator.isEmpty()) {
        return {accelerator};
    }
    return {};
}

}  // namespace platform
