/*
 * Warns about an unusable settings file and keeps, until the program ends, the set of texts
 * already told. Both functions build the same key from the file, so marking a problem also
 * silences a later report of it.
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

// The reason is part of the key, so the same path with a new problem counts as new.
QString Told(const SettingsFile& file) {
    return file.Path() + QLatin1Char('\n') + file.Problem();
}

}  // namespace

bool ReportSettingsProblemOnce(QWidget* owner, const SettingsFile& file) {
    if (file.Problem().isEmpty() || Reported().contains(Told(file))) {
        return false;
    }
    // Marked before the box opens, so that a use of the settings while it is up finds the problem
    // already told.
    MarkSettingsProblemReported(file);
    MessageBox(owner,
               QCoreApplication::translate(
                   "SettingsFile",
                   "The settings file %1 %2.\n\nNone of its settings apply until it is mended: "
                   "the program keeps to its defaults and leaves the file as it is.")
                   .arg(file.Path(), file.Problem()),
               QCoreApplication::translate("SettingsFile", "Warning"), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void MarkSettingsProblemReported(const SettingsFile& file) {
    Reported().insert(Told(file));
}

}  // namespace platform
