#pragma once
// The texts of the dialog templates and menus are the design's, in the tables as they stand
// (marked there with QT_TRANSLATE_NOOP); the interface's catalogue translates them where widgets
// are made of them: dialog texts in the context "DialogTemplate", menu texts in "MenuTemplate".

#include <QString>

namespace platform {

// A template's text as the interface shows it; empty for null.
QString DialogText(const char* text);
QString MenuText(const char* text);

}  // namespace platform
