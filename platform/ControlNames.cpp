/*
 * Gives the controls of a built dialog the texts a screen reader speaks. ApplyControlNames takes
 * them from the template and makes a label that reads the same the control's buddy.
 * DescribeUnlabelledComboBoxes then works from those names and buddies, so it has to run second.
 * Labels are looked for only among the direct children of the client widget.
 */
#include "ControlNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "TemplateText.h"

namespace platform {

namespace {

QLabel* TextReading(QWidget* client, const QString& text) {
    for (QLabel* label : client->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // A label that already has a buddy is passed over, so of two controls with the same name
        // the second takes the next matching label instead of the first one's.
        if (label->text() == text && label->buddy() == nullptr) {
            return label;
        }
    }
    return nullptr;
}

bool HasLabel(QWidget* client, const QWidget* control) {
    for (QLabel* label : client->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == control) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ApplyControlNames(const DialogTemplate& dialogTemplate, const QMap<int, QWidget*>& items,
                       QWidget* client) {
    for (const ControlName& entry : dialogTemplate.names) {
        QWidget* control = items.value(entry.id, nullptr);
        if (control == nullptr) {
            qFatal("a name for control %d, which the template does not have", entry.id);
        }
        const QString name = DialogText(entry.name);
        control->setAccessibleName(name);
        if (QLabel* label = TextReading(client, name)) {
            label->setBuddy(control);
        }
    }
}

void DescribeUnlabelledComboBoxes(QWidget* client) {
    for (QComboBox* box : client->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
        if (!box->accessibleName().isEmpty() && box->accessibleDescription().isEmpty() &&
            !HasLabel(client, box)) {
            box->setAccessibleDescription(box->accessibleName());
        }
        // The text field of an editable box is where the reader's focus goes.
        if (QLineEdit* field = box->lineEdit(); field && field->accessibleName().isEmpty()) {
            field->setAccessibleName(box->accessibleName());
        }
    }
}

}  // namespace platform
