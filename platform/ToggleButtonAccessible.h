#pragma once
// What screen readers and desktop automation see of a check box (push-like ones included) or radio
// button of a dialog.
// Qt's own interface offers them a "Toggle" action that flips the box without the click the
// window listens to: the box would show ticked while the window's handler never ran (a TX radio
// showing ASCII over an edit still in hex mode). Here toggling, like pressing, is a click, and the
// window's handler runs with its refusals and messages.

#include <QAccessibleWidget>

class QAbstractButton;

namespace platform {

class ToggleButtonAccessible : public QAccessibleWidget {
public:
    explicit ToggleButtonAccessible(QAbstractButton* button);

    // Registers the factory for check boxes and radio buttons once per process; the dialog's
    // constructor calls it.
    static void InstallFactory();

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* Button() const;
};

}  // namespace platform
