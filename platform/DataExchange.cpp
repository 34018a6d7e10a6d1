/*
 * Moves values between a dialog's controls and its member variables. The same list of DDX_ calls
 * serves three passes, and each function asks the DataExchange which pass it is in: Bind records
 * widget objects through DDX_Control, ToControls fills the controls, ToMembers reads them back.
 * Only the integer text field refuses its content; it does so through Fail, whose exception skips
 * the remaining fields.
 */
#include "DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "Dialog.h"
#include "MessageBox.h"

namespace platform {

//: An integer field holds something else.
const char* const kIntegerPrompt = QT_TRANSLATE_NOOP("DataExchange", "정수를 입력하십시오.");

void DataExchange::Fail(int id) {
    if (m_bQuiet) {
        throw DataExchangeFailure{id};
    }
    if (QWidget* field = m_dialog.GetDlgItem(id)) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            edit->selectAll();
        }
    }
    // The throw happens even when the id has no control, because callers rely on Fail not
    // returning: DDX_Text would otherwise store the 0 that parsed started with.
    throw DataExchangeFailure{id};
}

// The digit loop settles the form and toInt the range: "-12" gives -12, "+" and "1 2" fail on
// form, and "2147483648" passes the loop but fails in toInt. On failure value keeps what it had.
bool ParseInteger(const QString& text, int& value) {
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-')) {
        ++i;
    }
    if (i == trimmed.size()) {
        return false;
    }
    for (qsizetype k = i; k < trimmed.size(); ++k) {
        if (trimmed[k] < u'0' || trimmed[k] > u'9') {
            return false;
        }
    }
    bool ok = false;
    const int parsed = trimmed.toInt(&ok);
    if (!ok) {
        return false;
    }
    value = parsed;
    return true;
}

void DDX_Control(DataExchange& dx, int id, QWidget& control) {
    if (dx.Binding()) {
        dx.GetDialog().BindControl(id, &control);
    }
}

void DDX_Text(DataExchange& dx, int id, int& value) {
    if (dx.Binding()) {
        return;
    }
    Dialog& dialog = dx.GetDialog();
    if (dx.Saving()) {
        int parsed = 0;
        if (!ParseInteger(dialog.GetDlgItemText(id), parsed)) {
            if (!dx.Quiet()) {
                // The prompt has to come before Fail, since nothing after Fail runs.
                AfxMessageBox(&dialog, QCoreApplication::translate("DataExchange", kIntegerPrompt),
                              MB_ICONEXCLAMATION);
            }
            dx.Fail(id);
        }
        value = parsed;
    } else {
        dialog.SetDlgItemText(id, QString::number(value));
    }
}

void DDX_Text(DataExchange& dx, int id, QString& value) {
    if (dx.Binding()) {
        return;
    }
    if (dx.Saving()) {
        value = dx.GetDialog().GetDlgItemText(id);
    } else {
        dx.GetDialog().SetDlgItemText(id, value);
    }
}

void DDX_Check(DataExchange& dx, int id, int& value) {
    if (dx.Binding()) {
        return;
    }
    auto* box = dx.GetDialog().Item<QAbstractButton>(id);
    if (!box) {
        return;
    }
    if (dx.Saving()) {
        value = box->isChecked() ? 1 : 0;
    } else {
        box->setChecked(value != 0);
    }
}

void DDX_Text(DataExchange& dx, int id, std::atomic<int>& value) {
    // A refused text leaves the member as it was: the copy is stored only when the field took.
    int copy = value;
    DDX_Text(dx, id, copy);
    value = copy;
}

void DDX_Check(DataExchange& dx, int id, std::atomic<int>& value) {
    int copy = value;
    DDX_Check(dx, id, copy);
    value = copy;
}

void DDX_Radio(DataExchange& dx, int id, int& value) {
    if (dx.Binding()) {
        return;
    }
    // The group is reached through the button, so a button outside any group leaves value alone.
    // The index follows the order in which buttons joined the group: the third one checked gives
    // 2.
    auto* first = dx.GetDialog().Item<QAbstractButton>(id);
    QButtonGroup* group = first ? first->group() : nullptr;
    if (!group) {
        return;
    }
    const QList<QAbstractButton*> buttons = group->buttons();
    if (dx.Saving()) {
        value = -1;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) {
                value = static_cast<int>(i);
            }
        }
    } else {
        // An exclusive group cannot show "none checked" unless exclusivity is lifted briefly.
        group->setExclusive(false);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            // With exclusivity off each button is set on its own, so a value of -1 matches none
            // and clears them all.
            buttons[i]->setChecked(i == value);
        }
        group->setExclusive(true);
    }
}

void DDX_CBIndex(DataExchange& dx, int id, int& value) {
    if (dx.Binding()) {
        return;
    }
    auto* combo = dx.GetDialog().Item<QComboBox>(id);
    if (!combo) {
        return;
    }
    if (dx.Saving()) {
        value = combo->currentIndex();
    } else {
        combo->setCurrentIndex(value);
    }
}

}  // namespace platform
