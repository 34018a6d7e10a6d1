#pragma once
// Gives each dialog a look at the keys aimed at its widgets before the widgets see them, the way
// a desktop message loop lets a window pre-translate its messages.

#include <QObject>

class QWidget;

namespace platform {

class PreTranslateFilter : public QObject {
    Q_OBJECT
public:
    // Installs the one filter of the application (once; later calls do nothing).
    static void Install();
    // Delivers an event to a widget without pre-translation (for a dialog that hands a key on).
    static bool SendDirect(QWidget* target, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
