// The Wireless UART window as a person uses it: what it shows on opening, its buttons, keys,
// closing and reopening, what a screen reader is told, and the refusals that send nothing.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "WirelessFixture.h"
#include "controls/CGifAnimator.h"
#include "platform/DataExchange.h"
#include "support/ByteList.h"

using namespace platform;
using testing_support::Bytes;
using testing_support::WaitUntil;

namespace {

using WirelessWindowTest = WirelessFixture;

const char* const kNotConnected = "Serial이 연결되지 않았습니다.";

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

}  // namespace

TEST_F(WirelessWindowTest, OpensWithItsInitialTexts) {
    ASSERT_TRUE(OpenWireless());
    EXPECT_EQ(m_wl->windowTitle(), QStringLiteral(":: Wireless UART ::"));
    EXPECT_EQ(m_wl->size(), Dialog::MapDialogSize(487, 346));
    const std::map<int, const char*> initial = {
        {IDC_CHANNEL_EDIT, "19"},
        {IDC_TX_POWER_EDIT, "01"},
        {IDC_NETWORK_ID_EDIT, "12 34"},
        {IDC_DEST_ADDR_EDIT, "45 67"},
        {IDC_DEVICE_ADDR_EDIT, "78 9A"},
        {IDC_DSN_FILTER_EDIT, "00"},
        {IDC_ACKREQ_EDIT, "01"},
        {IDC_MAX_PAYLOAD_EDIT, "74"},
        {IDC_CHANNEL_ACCESS_RETRY_EDIT, "02"},
        {IDC_NOACK_RETRY_EDIT, "03"},
        {IDC_TX_NUMBER_EDIT, "03"},
        {IDC_INTER_PKT_DURATION_EDIT, "00 14"},
        {IDC_WAKEUP_PERIOD_EDIT, "12 34"},
        {IDC_ACTIVE_TIME_EDIT, "12 34"},
        {IDC_SECURITY_SUITE_EDIT, "07"},
        {IDC_SECURITY_KEY_EDIT, "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF"},  // settings
        {IDC_SERIAL_BPS_EDIT, "0B"},
        {IDC_FLASH_SAVE_EDIT, "FF"},
    };
    for (const auto& [id, text] : initial) {
        EXPECT_EQ(Text(id), QString::fromLatin1(text)) << id;
    }
    for (const ModeOptionBit& bit : kModeOptionBitRows) {
        EXPECT_EQ(Text(bit.edit), "0") << bit.label;
        EXPECT_EQ(Text(bit.field), "") << bit.label;
    }
    for (const RegisterRow& row : kRegisterRows) {
        for (int id : ReadFieldsOf(row)) {
            EXPECT_EQ(Text(id), "") << id;
            EXPECT_TRUE(m_wl->Item<QLineEdit>(id)->isReadOnly()) << id;
        }
    }
    EXPECT_EQ(m_wl->Item<QComboBox>(IDC_WAIT_STATUS)->currentText(), "No Wating Status");
    EXPECT_EQ(m_wl->Item<QComboBox>(IDC_DEVICE_TYPE)->currentText(), "QT500");
    EXPECT_EQ(Text(IDC_WAKEUP_LABEL), "Wakeup Period(s)");
    auto* readAll = m_wl->Item<QPushButton>(IDC_READ_ALL);
    EXPECT_TRUE(readAll->isCheckable());
    EXPECT_FALSE(readAll->isChecked());
    EXPECT_EQ(readAll->text(), "Start READ-ALL");
    // The still picture 145, and the window ready for a command.
    auto* indicator = qobject_cast<CGifAnimator*>(m_wl->GetDlgItem(IDC_BUSY_INDICATOR));
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->IsMultiFrame());
    EXPECT_FALSE(indicator->IsAnimating());
    EXPECT_TRUE(m_wl->isEnabled());
    EXPECT_FALSE(m_wl->IsBusy());
}

TEST_F(WirelessWindowTest, ChoosingNX500MRelabelsTheWakeupRow) {
    ASSERT_TRUE(OpenWireless());
    auto* device = m_wl->Item<QComboBox>(IDC_DEVICE_TYPE);
    device->setFocus();
    QTest::keyClick(device, Qt::Key_Up);
    EXPECT_EQ(device->currentText(), "NX500M");
    EXPECT_EQ(Text(IDC_WAKEUP_LABEL), "Save DSN in FLASH");
    EXPECT_EQ(AccessibleName(m_wl->GetDlgItem(IDC_WAKEUP_PERIOD_EDIT)), "Save DSN in FLASH write");
    QTest::keyClick(device, Qt::Key_Down);
    EXPECT_EQ(Text(IDC_WAKEUP_LABEL), "Wakeup Period(s)");
    EXPECT_EQ(AccessibleName(m_wl->GetDlgItem(IDC_WAKEUP_PERIOD_SHOW)), "Wakeup Period(s) read");
    // The active-time row stays usable for either type.
    EXPECT_TRUE(m_wl->GetDlgItem(IDC_ACTIVE_TIME_WRITE)->isEnabled());
    EXPECT_TRUE(m_wl->GetDlgItem(IDC_ACTIVE_TIME_READ)->isEnabled());
}

TEST_F(WirelessWindowTest, EveryCommandWithoutAConnectionWarnsOnceAndSendsNothing) {
    ASSERT_TRUE(OpenWireless());
    const int buttons[] = {IDC_ENABLE_READ_WRITE, IDC_ENABLE_STATUS_RETURN, IDC_READ_ALL,
                           IDC_CHANNEL_WRITE,     IDC_CHANNEL_READ,         IDC_SECURITY_KEY_WRITE,
                           IDC_MODE_OPTION_READ,  IDC_FLASH_SAVE_WRITE};
    for (int button : buttons) {
        m_boxes->Clear();
        m_wl->SetDlgItemText(IDC_CHANNEL_SHOW, "99");  // stands for a value read before
        Click(button);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u) << button;
        EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(kNotConnected)) << button;
        EXPECT_EQ(m_boxes->Boxes()[0].caption, "Warning") << button;
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR) << button;
        EXPECT_TRUE(m_wl->isEnabled()) << button;
        if (button == IDC_CHANNEL_WRITE || button == IDC_CHANNEL_READ || button == IDC_READ_ALL) {
            EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "") << button;  // emptied before the refusal
        }
    }
    auto* readAll = m_wl->Item<QPushButton>(IDC_READ_ALL);
    EXPECT_FALSE(readAll->isChecked());
    EXPECT_EQ(readAll->text(), "Start READ-ALL");
    EXPECT_EQ(m_pty.ReadAvailable(), QByteArray());
}

TEST_F(WirelessWindowTest, CloseEscapeAndTheCloseBoxEndTheWindowAndReopeningStartsAfresh) {
    const std::function<void(CWirelessUartDlg&)> ways[] = {
        [this](CWirelessUartDlg&) { Click(IDCANCEL); },
        [](CWirelessUartDlg& wl) {
            QTest::keyClick(wl.GetDlgItem(IDC_CHANNEL_READ), Qt::Key_Escape);
        },
        [](CWirelessUartDlg& wl) { wl.close(); },
    };
    for (const auto& close : ways) {
        ASSERT_TRUE(OpenWireless());
        SetText(IDC_CHANNEL_EDIT, "2A");
        m_wl->SetDlgItemText(IDC_CHANNEL_SHOW, "2A ");
        QPointer<CWirelessUartDlg> closing(m_wl);
        close(*m_wl);
        EXPECT_EQ(State().m_pWirelessDlg, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull());  // it deleted itself
        ASSERT_TRUE(OpenWireless());
        EXPECT_EQ(Text(IDC_CHANNEL_EDIT), "19");
        EXPECT_EQ(Text(IDC_CHANNEL_SHOW), "");
        m_wl->DestroyWindow();
        ASSERT_TRUE(WaitUntil([&] { return State().m_pWirelessDlg == nullptr; }));
    }
}

TEST_F(WirelessWindowTest, EnterAndEscapeInAWriteFieldNeitherSendNorClose) {
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    for (int id : {IDC_CHANNEL_EDIT, IDC_SECURITY_KEY_EDIT}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            m_wl->GetDlgItem(id)->setFocus();
            QTest::keyClick(m_wl->GetDlgItem(id), key);
            EXPECT_EQ(State().m_pWirelessDlg, m_wl) << id;
            EXPECT_TRUE(m_wl->isVisible()) << id;
        }
    }
    // The bit edits are plain edits: Enter does nothing there either.
    m_wl->GetDlgItem(IDC_MODE_BIT7_EDIT)->setFocus();
    QTest::keyClick(m_wl->GetDlgItem(IDC_MODE_BIT7_EDIT), Qt::Key_Return);
    EXPECT_TRUE(m_wl->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pty.ReadAvailable(), QByteArray());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(WirelessWindowTest, FieldsAndButtonsTellScreenReadersTheirRow) {
    ASSERT_TRUE(OpenWireless());
    const std::pair<int, const char*> names[] = {
        {IDC_CHANNEL_EDIT, "Channel write"},
        {IDC_CHANNEL_SHOW, "Channel read"},
        {IDC_NETWORK_ID_EDIT, "Netwokr ID write"},
        {IDC_ACKREQ_EDIT, "AckReq write"},
        {IDC_NOACK_RETRY_SHOW, "NoAck Retry read"},
        {IDC_SECURITY_KEY_SHOW, "Security Key read"},
        {IDC_FLASH_SAVE_EDIT, "FLASH Save write"},
        {IDC_MODE_BIT7_EDIT, "MODE : Status Return write"},
        {IDC_OPTION_BIT1_SHOW, "OPTION : PowerDown Enable read"},
        {IDC_CHANNEL_WRITE, "WRITE Channel"},
        {IDC_DSN_ACKREQ_READ, "READ DSN-Filter and AckReq"},
        {IDC_MODE_OPTION_WRITE, "WRITE MODE/OPTION"},
    };
    for (const auto& [id, name] : names) {
        EXPECT_EQ(AccessibleName(m_wl->GetDlgItem(id)), QString::fromLatin1(name)) << id;
    }
    QAccessibleInterface* field =
        QAccessible::queryAccessibleInterface(m_wl->GetDlgItem(IDC_CHANNEL_SHOW));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_TRUE(field->state().readOnly);
    EXPECT_EQ(field->text(QAccessible::Value), "");

    QAccessibleInterface* readAll =
        QAccessible::queryAccessibleInterface(m_wl->GetDlgItem(IDC_READ_ALL));
    ASSERT_NE(readAll, nullptr);
    EXPECT_TRUE(readAll->state().checkable);
    EXPECT_FALSE(readAll->state().checked);
    EXPECT_EQ(readAll->text(QAccessible::Name), "Start READ-ALL");

    // A screen reader's press does what a click does: here the warning of a missing link.
    QAccessibleInterface* read =
        QAccessible::queryAccessibleInterface(m_wl->GetDlgItem(IDC_CHANNEL_READ));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->actionInterface(), nullptr);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(WaitUntil([&] { return m_boxes->Boxes().size() == 1; }));
    EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(kNotConnected));
}

TEST_F(WirelessWindowTest, AWriteFieldShortOfDigitPairsIsRefusedByName) {
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    struct Case {
        int field;
        const char* text;
        int button;
        const char* message;
    };
    const Case cases[] = {
        {IDC_NETWORK_ID_EDIT, "12", IDC_NETWORK_ID_WRITE,
         "Netwokr ID needs 2 hexadecimal byte pair(s); nothing was written."},
        {IDC_CHANNEL_EDIT, "", IDC_CHANNEL_WRITE,
         "Channel needs 1 hexadecimal byte pair(s); nothing was written."},
        {IDC_ACKREQ_EDIT, "", IDC_DSN_ACKREQ_WRITE,
         "AckReq needs 1 hexadecimal byte pair(s); nothing was written."},
        {IDC_SECURITY_KEY_EDIT, "00 11 22", IDC_SECURITY_KEY_WRITE,
         "Security Key needs 16 hexadecimal byte pair(s); nothing was written."},
    };
    for (const Case& c : cases) {
        m_boxes->Clear();
        SetText(c.field, c.text);
        Click(c.button);
        ASSERT_EQ(m_boxes->Boxes().size(), 1u) << c.message;
        EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(m_boxes->Boxes()[0].caption, "Warning");
        // The field that needs more digits has the focus, ready for them.
        EXPECT_EQ(QApplication::focusWidget(), m_wl->GetDlgItem(c.field)) << c.message;
        EXPECT_TRUE(m_wl->isEnabled());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pty.ReadAvailable(), QByteArray());
}

TEST_F(WirelessWindowTest, ModeOptionEditsShowTheBitsThatWereSent) {
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    PlayModule([](const QByteArray&) { return QByteArray(); });
    SetText(IDC_MODE_BIT0_EDIT, "7");  // sent as 1
    SetText(IDC_MODE_BIT7_EDIT, "1");
    SetText(IDC_OPTION_BIT1_EDIT, "2");  // sent as 0
    SetText(IDC_OPTION_BIT7_EDIT, "3");  // sent as 1
    m_wl->SetDlgItemText(IDC_MODE_BIT7_SHOW, "1");
    Click(IDC_MODE_OPTION_WRITE);
    ASSERT_TRUE(WaitUntil([&] { return FramesPlayed().size() == 1; }));
    EXPECT_EQ(FramesPlayed()[0], Bytes({0x16, 0x81, 0x80, 0x17}));
    EXPECT_EQ(Text(IDC_MODE_BIT0_EDIT), "1");
    EXPECT_EQ(Text(IDC_MODE_BIT7_EDIT), "1");
    EXPECT_EQ(Text(IDC_OPTION_BIT1_EDIT), "0");
    EXPECT_EQ(Text(IDC_OPTION_BIT7_EDIT), "1");
    EXPECT_EQ(Text(IDC_MODE_BIT1_EDIT), "0");
    EXPECT_EQ(Text(IDC_MODE_BIT7_SHOW), "");  // the read bits are emptied by a write
    // An edit without a number is the exchange's prompt, and nothing is sent.
    SetText(IDC_MODE_BIT3_EDIT, "");
    Click(IDC_MODE_OPTION_WRITE);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_EQ(m_boxes->Boxes()[0].text, QString::fromUtf8(kIntegerPrompt));
    QCoreApplication::processEvents();
    EXPECT_EQ(FramesPlayed().size(), 1);
}

TEST_F(WirelessWindowTest, AMalformedEnableCodeSettingIsReportedAndNothingSent) {
    WriteSettings("01 02 03");
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    EXPECT_TRUE(m_boxes->Boxes()[0].text.startsWith("The enable code in "))
        << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_TRUE(m_boxes->Boxes()[0].text.contains("veltrix-terminal.conf"));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pty.ReadAvailable(), QByteArray());
    EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE);
}

TEST_F(WirelessWindowTest, EnableReadWriteSendsTheCodeOfTheSettingsFileAsItStands) {
    ConnectToPty();
    ASSERT_TRUE(OpenWireless());
    Click(IDC_ENABLE_READ_WRITE);
    EXPECT_EQ(m_pty.ReadExactly(8), Bytes({0x5A, 0xA5, 0xC3, 0x3C, 0x01, 0x02, 0x03, 0x04}));
    EXPECT_TRUE(m_boxes->Boxes().empty());
    EXPECT_EQ(m_wl->ProtocolState(), STATE_IDLE);
    // The hand-over went through the transmit path: HEX notation, echoed in the TX pane.
    EXPECT_EQ(State().m_nTxMode, 1);
    EXPECT_EQ(State().m_txView.Text(), "5A A5 C3 3C 01 02 03 04 ");
}
