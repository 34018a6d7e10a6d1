#pragma once
// Tells the user, once, that the settings file cannot be used: at the first use of a value from
// it, whichever window makes that use. Once per file and reason, so a window that reads the file
// again (each use reads it afresh) says nothing more, while a file that goes wrong in another way
// later is told about again.

#include <QString>

class QWidget;

namespace platform {

class SettingsFile;

// Shows the box when file has a problem not yet told about; true when it did.
bool ReportSettingsProblemOnce(QWidget* owner, const SettingsFile& file);
// Counts file's problem as told (a window that has said it in a box of its own).
void MarkSettingsProblemReported(const SettingsFile& file);

}  // namespace platform
