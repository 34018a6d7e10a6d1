#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "EmptyWindowTitle.h"
#include "MessageBoxRecorder.h"
#include "Messages.h"

namespace platform {

namespace {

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

int ShowBox(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
    const unsigned icon = type & MB_ICONMASK;
    const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    // The box blocks the window it belongs to, not every window of the program: a modeless
    // window stays usable meanwhile.
    QWidget* parent = owner ? owner->window() : nullptr;
    const int recorded = MessageBoxRecorder::Record(text, caption, icon, parent);
    if (recorded >= 0) {
        return recorded;
    }
    QMessageBox box(QtIcon(icon), caption, text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    if (parent) {
        box.setWindowModality(Qt::WindowModal);
    }
    if (caption.isEmpty()) {
        ShowEmptyTitle(&box);
    }
    if (auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        picture->setAccessibleName(IconName(icon));
    }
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
    if (icon == 0) {
        icon = MB_ICONEXCLAMATION;
    }
    return ShowBox(owner, text, ApplicationTitle(), icon | (type & MB_TYPEMASK));
}

}  // namespace platform
