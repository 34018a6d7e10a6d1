/*
 * Keeps one set of strings for the whole process, each a file's path, a line break and a problem
 * or remark, and opens a warning box only for strings not yet in it. A problem takes precedence:
 * the remarks are then neither shown nor counted as told. Strings go in before the box opens, so a
 * call made while it is up finds them there.
 */
#include "SettingsProblemBox.h"

#include <QCoreApplication>
#include <QSet>

#include "MessageBox.h"
#include "Messages.h"
#include "SettingsFile.h"

namespace platform {

namespace {

// Only the user interface thread reads settings for a window.
QSet<QString>& Reported() {
    static QSet<QString> reported;
    return reported;
}

// The path is part of the key, so the same problem in two files is told twice.
QString Told(const SettingsFile& file) {
    return file.Path() + QLatin1Char('\n') + file.Problem();
}

}  // namespace

bool ReportSettingsProblemOnce(QWidget* owner, const SettingsFile& file,
                               const QStringList& moreRemarks) {
    if (!file.Problem().isEmpty()) {
        if (!MarkSettingsProblemReported(file)) {
            return false;
        }
        MessageBox(owner,
                   QCoreApplication::translate(
                       "SettingsFile",
                       "The settings file %1 %2.\n\nNone of its settings apply until it is "
                       "fixed: the program uses its defaults and leaves the file as it is.")
                       .arg(file.Path(), file.Problem()),
                   QCoreApplication::translate("SettingsFile", "Warning"),
                   MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    QStringList untold;
    for (const QString& remark : file.Remarks() + moreRemarks) {
        const QString told = file.Path() + QLatin1Char('\n') + remark;
        // Inserting inside the loop also drops repeats within one call: a remark in both lists is
        // appended the first time and found the second.
        if (!remark.isEmpty() && !Reported().contains(told)) {
            Reported().insert(told);
            untold.append(remark);
        }
    }
    if (untold.isEmpty()) {
        return false;
    }
    //: %1 is the settings file's path, %2 one line for each thing that is odd in it.
    MessageBox(owner,
               QCoreApplication::translate("SettingsFile", "In the settings file %1:\n%2")
                   .arg(file.Path(), untold.join(QLatin1Char('\n'))),
               QCoreApplication::translate("SettingsFile", "Warning"), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

// A file without a problem is counted too, under its path and a bare line break.
bool MarkSettingsProblemReported(const SettingsFile& file) {
    if (Reported().contains(Told(file))) {
        return false;
    }
    Reported().insert(Told(file));
    return true;
}

}  // namespace platform
