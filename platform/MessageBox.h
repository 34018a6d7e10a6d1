#pragma once
// Message boxes with the program's caption rule: a window's box carries the window's own caption;
// a box of the application carries the application title and, when no icon is asked for, gets the
// exclamation icon. Either kind is given the window it is raised from, which it blocks while it is
// open (the rest of the program stays usable); a box given none blocks the whole program.

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The executable's file name without its extension.
QString ApplicationTitle();

// A box raised by a window, with its own caption (which may be empty). type: an MB_ICON* value,
// with MB_YESNO for a question; returns IDOK, or IDYES / IDNO.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type);
// A box of the application, raised from owner: the application title as caption.
int AfxMessageBox(QWidget* owner, const QString& text, unsigned type = 0);
// A question whose answers the buttons name, with the question icon: choices[0] is the default
// button, and Escape or the close box answer escapeChoice. Returns the index of the choice.
int ChoiceBox(QWidget* owner, const QString& text, const QString& caption,
              const QStringList& choices, int escapeChoice);

}  // namespace platform
