#pragma once
// What screen readers call the controls of a dialog that have no caption of their own: the names
// of the template, and the dialog's left texts as the labels of the controls they name. On Linux
// readers take the label of a control from that relation; for a combo box it is the only way to
// say what the box is for, because Qt gives a combo box its current item as its name there.

#include <QMap>

#include "DialogTemplate.h"

class QWidget;

namespace platform {

// Gives each control named in the template its accessible name; a left text among the client's
// children that reads exactly the name becomes the control's label.
void ApplyControlNames(const DialogTemplate& dialogTemplate, const QMap<int, QWidget*>& items,
                       QWidget* client);

// A combo box named in code (not by a left text) keeps its name in its description as well, the
// one text of its own that a Linux reader says beside its current item; the text field of an
// editable combo box carries the box's name.
void DescribeUnlabelledComboBoxes(QWidget* client);

}  // namespace platform
