/*
 * Drives the multi-data list with simulated mouse and keyboard input. WithTxData is the core: it
 * sets a watcher for the modal dialog, clicks the button that opens it and lets a callback act
 * inside; InsertRow builds on it. The ASSERT macros leave just the function or lambda they stand
 * in, so a test that must stop on a failure here wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "MultiDataFixture.h"

#include <QCheckBox>
#include <QPointer>
#include <QTest>

#include "app/CTxDataDlg.h"

// GoogleTest finds this overload by the argument's type and prints rows with it when a comparison
// fails.
void PrintTo(const ListRow& row, std::ostream* os) {
    *os << "{" << row.type.toStdString() << ", \"" << row.value.toStdString() << "\", " << row.box
        << "}";
}

void MultiDataFixture::EnterMultiData() {
    ConnectToPty();
    Click(IDC_MULTI_DATA);
    ASSERT_EQ(State().m_bMultiData.load(), 1);
}

void MultiDataFixture::Click(int id) {
    QWidget* control = m_dlg->GetDlgItem(id);
    ASSERT_NE(control, nullptr);
    // Qt drops a click on a disabled control without a word, so the cause is reported here.
    ASSERT_TRUE(control->isVisible() && control->isEnabled()) << id;
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // A check box takes a click on its box, at its left end.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    } else {
        QTest::mouseClick(control, Qt::LeftButton);
    }
}

bool MultiDataFixture::WithTxData(int button, const std::function<void(CTxDataDlg&)>& act) {
    bool shown = false;
    // The watcher deletes itself once it has acted; the pointer then reads null.
    const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
        auto* dlg = qobject_cast<CTxDataDlg*>(modal);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        dlg->activateWindow();
        act(*dlg);
        // A dialog left open would keep Click in its modal loop and hang the test, so it is
        // cancelled and the failure reported.
        if (dlg->isVisible()) {
            ADD_FAILURE() << "the TX DATA dialog stayed open";
            dlg->EndDialog(platform::IDCANCEL);
        }
    });
    Click(button);
    // If no dialog came, the watcher is still waiting and holds references to this call's locals;
    // it must go before they do. Deleting null does nothing.
    delete watcher.data();
    return shown;
}

void MultiDataFixture::InsertRow(int mode, const QString& text) {
    const bool shown = WithTxData(IDC_INSERT, [&](CTxDataDlg& dlg) {
        dlg.m_modeCombo.setCurrentIndex(mode);
        dlg.m_dataEdit.setFocus();
        QTest::keyClicks(&dlg.m_dataEdit, text);
        QTest::mouseClick(dlg.GetDlgItem(platform::IDOK), Qt::LeftButton);
    });
    ASSERT_TRUE(shown);
}

void MultiDataFixture::Tick(int row) {
    CXListCtrl& list = State().m_list;
    list.scrollTo(list.model()->index(row, 2));  // as the user scrolls to a row out of sight
    const QRect cell = list.visualRect(list.model()->index(row, 2));
    ASSERT_TRUE(list.viewport()->rect().contains(cell.center()))
        << "row " << row << " not in sight";
    // visualRect gives viewport coordinates, so the click goes to the viewport, not to the list
    // widget.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
}

std::vector<ListRow> MultiDataFixture::Rows() const {
    std::vector<ListRow> rows;
    const CXListCtrl& list = State().m_list;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        rows.push_back(
            {list.GetItemText(row, 0), list.GetItemText(row, 1), list.GetCheckbox(row, 2)});
    }
    return rows;
}
