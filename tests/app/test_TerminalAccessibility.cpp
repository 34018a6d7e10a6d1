// The main window through the accessibility interfaces, as a screen reader or desktop automation
// uses it: toggling a radio or check box does what a click does, refusals included.

#include <QAccessible>
#include <QCheckBox>
#include <QRadioButton>

#include "TerminalFixture.h"
#include "res/resource.h"
#include "wireless/CWirelessUartDlg.h"

using namespace platform;
using testing_support::WaitUntil;

namespace {

// Works the main window's radio and check boxes through the accessibility action interface instead
// of click(), and expects the same outcome either way. Toggle fires the action and waits for the
// clicked signal, so the assertions after it see the window's finished reaction; Checked reads the
// button state back. Where a refusal is expected, the test empties the recorded boxes first, so
// that the one box it then finds belongs to that toggle.
class TerminalAccessibilityTest : public TerminalFixture {
protected:
    // The accessible toggle of control id; waits until the click it makes has been handled.
    void Toggle(int id) {
        auto* button = m_dlg->Item<QAbstractButton>(id);
        int clicks = 0;
        const QMetaObject::Connection counter =
            QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // A change of the checked state alone emits toggled but not clicked, so an action that
        // merely flipped the button would time out here.
        EXPECT_TRUE(WaitUntil([&] { return clicks == 1; })) << id;
        // The lambda refers to the local counter, so the connection is cut before that goes out of
        // scope.
        QObject::disconnect(counter);
    }
    bool Checked(int id) const { return m_dlg->Item<QAbstractButton>(id)->isChecked(); }
};

}  // namespace

TEST_F(TerminalAccessibilityTest, TogglingTheTxRadiosSwitchesTheEdit) {
    State().m_txEdit.setText(QStringLiteral("41 42"));
    Toggle(IDC_TX_ASCII);
    EXPECT_TRUE(Checked(IDC_TX_ASCII));
    EXPECT_EQ(State().m_nTxMode, 0);
    EXPECT_FALSE(State().m_txEdit.m_bHexMode);
    // The same two bytes in the other notation: 0x41 is A and 0x42 is B. Switching back below must
    // restore the hex text.
    EXPECT_EQ(State().m_txEdit.text(), QStringLiteral("AB"));
    EXPECT_TRUE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled());

    Toggle(IDC_TX_HEX);
    EXPECT_TRUE(Checked(IDC_TX_HEX));
    EXPECT_TRUE(State().m_txEdit.m_bHexMode);
    EXPECT_EQ(State().m_txEdit.text(), QStringLiteral("41 42"));
    EXPECT_FALSE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalAccessibilityTest, TogglingRunsTheRefusalsOfAClick) {
    const QString wirelessRefusal =
        QStringLiteral("Wireless UART 실행 시 임의로 선택하실 수 없습니다.");
    // Periodic and Multi-Data take clicks only while connected.
    ConnectToPty();
    State().m_bMultiData = 1;
    m_dlg->UpdateData(false);
    m_boxes->Clear();
    Toggle(IDC_TX_ASCII);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text,
              QStringLiteral("Multi-Packet Data 전송시 임의로 선택하실 수 없습니다."));
    // A refused toggle has to put the radio pair back, not just show the box.
    EXPECT_TRUE(Checked(IDC_TX_HEX));
    EXPECT_FALSE(Checked(IDC_TX_ASCII));
    EXPECT_TRUE(State().m_txEdit.m_bHexMode);

    State().m_bMultiData = 0;
    m_dlg->UpdateData(false);
    m_dlg->Item<QRadioButton>(IDC_TX_ASCII)->click();  // Immediately takes clicks in ASCII
    m_dlg->OnWirelessUart();
    ASSERT_NE(State().m_pWirelessDlg, nullptr);
    for (int id : {IDC_IMMEDIATELY, IDC_PERIODIC, IDC_MULTI_DATA}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(m_dlg->GetDlgItem(id)->isEnabled());
        m_boxes->Clear();
        Toggle(id);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text, wirelessRefusal);
        EXPECT_EQ(m_boxes->Boxes()[0].caption, QStringLiteral("Warning"));
        EXPECT_FALSE(Checked(id));
    }
    // The members are checked besides the check marks, since a refusal must leave both unchanged.
    EXPECT_EQ(State().m_bImmediately, 0);
    EXPECT_EQ(State().m_bPeriodic, 0);
    EXPECT_EQ(State().m_bMultiData, 0);
}
