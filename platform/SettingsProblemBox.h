#pragma once
// Tells the user, once, that the settings file cannot be used, or what is odd in one that can (a
// key given twice, a value that names nothing): at the first use of a value from it, whichever
// window makes that use. Once per file and reason, so a window that reads the file again (each
// use reads it afresh) says nothing more, while a file that goes wrong in another way later is
// told about again.

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

class SettingsFile;

// Shows the box when file has a problem not yet told about; for a file that can be used, one box
// with those of its Remarks and of moreRemarks (sentences of the file's readers; empty ones are
// passed over) not yet told about. True when it showed a box.
bool ReportSettingsProblemOnce(QWidget* owner, const SettingsFile& file,
                               const QStringList& moreRemarks = {});
// Counts file's problem as told (a window that has said it in a box of its own); false when it
// was told already.
bool MarkSettingsProblemReported(const SettingsFile& file);

}  // namespace platform
