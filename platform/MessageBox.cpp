/*
 * Shows modal message boxes and turns the pressed button into a dialog result or an index.
 * MessageBox and AfxMessageBox settle caption and icon and end in ShowBox, while ChoiceBox builds
 * its own buttons. Both paths offer the box to MessageBoxRecorder first and create a QMessageBox
 * only if that returns a negative number. PrepareBox must run before exec(), since it sets the
 * box's modality.
 */
#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "EmptyWindowTitle.h"
#include "MessageBoxRecorder.h"
#include "Messages.h"

namespace platform {

namespace {

// Expects the icon already masked with MB_ICONMASK. The icon values are numbers, not flags:
// MB_ICONEXCLAMATION (0x30) holds the bits of both 0x10 and 0x20, so they are compared whole.
QMessageBox::Icon QtIcon(unsigned icon) {
    switch (icon) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// What a screen reader says for the box's icon, which tells an error from a notice.
QString IconName(unsigned icon) {
    switch (icon) {
        case MB_ICONERROR:
            //: What a screen reader says for a message box's icon.
            return QCoreApplication::translate("MessageBox", "Error");
        case MB_ICONQUESTION:
            return QCoreApplication::translate("MessageBox", "Question");
        case MB_ICONEXCLAMATION:
            return QCoreApplication::translate("MessageBox", "Warning");
        case MB_ICONINFORMATION:
            return QCoreApplication::translate("MessageBox", "Information");
        default:
            return QString();
    }
}

// The box's frame as every box of the program has it: blocking only the window it belongs to (a
// modeless window stays usable meanwhile), the empty caption shown as empty, the icon named.
void PrepareBox(QMessageBox& box, const QString& caption, unsigned icon) {
    // exec() keeps a modality that is already set and otherwise blocks the whole application,
    // which is right for a box without a parent.
    if (box.parentWidget()) {
        box.setWindowModality(Qt::WindowModal);
    }
    if (caption.isEmpty()) {
        ShowEmptyTitle(&box);
    }
    // The label is found by Qt's internal object name; if a Qt release names it otherwise, the
    // icon merely goes unnamed.
    if (auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        picture->setAccessibleName(IconName(icon));
    }
}

// For type 0x24 the icon is 0x20 and the button nibble 4, so a Yes/No question is shown. A
// recorder's answer is returned unmapped: a test of such a question has to supply IDYES or IDNO,
// as the default 1 is neither.
int ShowBox(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
    const unsigned icon = type & MB_ICONMASK;
    const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    QWidget* parent = owner ? owner->window() : nullptr;
    const int recorded = MessageBoxRecorder::Record(text, caption, icon, parent);
    if (recorded >= 0) {
        return recorded;
    }
    QMessageBox box(QtIcon(icon), caption, text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    PrepareBox(box, caption, icon);
    if (yesNo) {
        // Escape and the close box answer No: nothing is done that the user did not ask for.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    box.exec();
    return IDOK;
}

}  // namespace

// Without an application object the title is empty. Only the last suffix is dropped: "tool.v2.exe"
// gives "tool.v2".
QString ApplicationTitle() {
    const QString path =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return QFileInfo(path).completeBaseName();
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
    return ShowBox(owner, text, caption, type & (MB_ICONMASK | MB_TYPEMASK));
}

int AfxMessageBox(QWidget* owner, const QString& text, unsigned type) {
    unsigned icon = type & MB_ICONMASK;
    // A plain MB_YESNO (0x04) therefore reaches ShowBox as 0x34.
    if (icon == 0) {
        icon = MB_ICONEXCLAMATION;
    }
    return ShowBox(owner, text, ApplicationTitle(), icon | (type & MB_TYPEMASK));
}

// choices must not be empty and escapeChoice must be a valid index into it, since both are used
// below without a check.
int ChoiceBox(QWidget* owner, const QString& text, const QString& caption,
              const QStringList& choices, int escapeChoice) {
    QWidget* parent = owner ? owner->window() : nullptr;
    // Record's answer shows here only that a recorder is active; the index comes from Choice().
    // With three choices, -1 or 3 falls back to escapeChoice.
    if (MessageBoxRecorder::Record(text, caption, MB_ICONQUESTION, parent) >= 0) {
        const int choice = MessageBoxRecorder::Choice();
        return choice >= 0 && choice < choices.size() ? choice : escapeChoice;
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    PrepareBox(box, caption, MB_ICONQUESTION);
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < choices.size(); ++i) {
        // The escape test comes first, so choice 0 gets the reject role when it is also the escape
        // choice. Roles can change the order on screen, but the vector keeps the order of choices.
        const QMessageBox::ButtonRole role = i == escapeChoice ? QMessageBox::RejectRole
                                             : i == 0          ? QMessageBox::AcceptRole
                                                               : QMessageBox::ActionRole;
        buttons.push_back(box.addButton(choices[i], role));
    }
    box.setDefaultButton(buttons.front());
    box.setEscapeButton(buttons[static_cast<size_t>(escapeChoice)]);
    box.exec();
    // exec() gives no usable index for custom buttons, so the clicked button's position in the
    // vector is the answer.
    const auto pressed = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return pressed != buttons.end() ? static_cast<int>(pressed - buttons.begin()) : escapeChoice;
}

}  // namespace platform
