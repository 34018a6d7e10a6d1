#pragma once
// A window whose caption is empty by design (the disconnect message). Qt does not leave a window
// untitled: the platform plugin puts the program's name into an empty title. On X11 the title
// properties are therefore emptied once the native window exists and before it is shown.

class QWidget;

namespace platform {

// Makes window's native window (created here if need be) untitled. Elsewhere than on X11 it
// does nothing, and the platform's own rule stands.
void ShowEmptyTitle(QWidget* window);

}  // namespace platform
