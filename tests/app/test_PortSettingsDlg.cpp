// The Serial Configuration dialog on its own, run modally as the main window runs it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "app/CPortSettingsDlg.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxRecorder.h"
#include "res/resource.h"
#include "serial/PortDirectory.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/TempPortMap.h"

namespace {

using namespace platform;

// Fixture that pins two pseudo-terminals as COM12 and COM150 and keeps what the port directory
// then lists. Tests set m_dlg.m_selection, drive the dialog from inside Run, and afterwards read
// the selection back. Expected port entries come from the directory rather than fixed text, so
// other ports on the machine do not disturb them.
class CPortSettingsDlgTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::QtApp();
        // Both pins must come before the directory is read below, or the expected lists would lack
        // them.
        m_map.Pin(12, m_twelfth.SlavePath());
        m_map.Pin(150, m_other.SlavePath());
        for (const PortEntry& entry : PortDirectory().Entries()) {
            m_names.append(entry.name);
            m_labels.append(entry.Label());
            // A port with a by-id path has a two-line tool tip, the device and then that path;
            // without one it is the device alone.
            m_devices.append(entry.byIdPath.isEmpty() ? entry.device
                                                      : entry.device + "\n" + entry.byIdPath);
        }
        ASSERT_GE(m_names.size(), 2);
        // Each test starts from a value-initialised selection, whatever the dialog's constructor
        // left there.
        m_dlg.m_selection = PortSelection{};
    }

    // Runs the dialog modally; act runs once it is up and must end it.
    int Run(const std::function<void()>& act) {
        bool acted = false;
        // The watcher has to be set up before DoModal, which does not return until the dialog has
        // ended; act therefore runs inside the modal loop.
        QObject* watcher = testing_support::WhenModalShown([&](QWidget*) {
            acted = true;
            act();
        });
        const int result = m_dlg.DoModal();
        // The watcher's lambda refers to locals of this call, so it must not outlive it.
        delete watcher;
        // Without this check a dialog that never came up would skip every expectation inside act
        // unnoticed.
        EXPECT_TRUE(acted);
        return result;
    }
    QComboBox* List(int id) { return m_dlg.Item<QComboBox>(id); }
    void Click(int id) { QTest::mouseClick(m_dlg.GetDlgItem(id), Qt::LeftButton); }
    // A user's choice in a closed drop-down list: one step with the arrow key.
    void StepDown(int id) { QTest::keyClick(List(id), Qt::Key_Down); }

    TempPortMap m_map;
    PtyPair m_twelfth;
    PtyPair m_other;
    // These three lists run in parallel: index i in each is the directory's entry i, which is also
    // row i of the port list.
    QStringList m_names;
    QStringList m_labels;
    QStringList m_devices;
    // Declared before the dialog, so the recorder is destroyed after it.
    MessageBoxRecorder m_boxes;
    CPortSettingsDlg m_dlg;
};

TEST_F(CPortSettingsDlgTest, ANetworkPortIsListedByItsNumberWithItsUrlAsToolTip) {
    m_map.Pin(120, "rfc2217://lab-pi:3333");
    m_dlg.m_selection.port = 120;
    const int result = Run([&] {
        QComboBox* ports = List(IDC_PORT);
        // COM120 was pinned after SetUp had collected the names, hence one entry more than m_names
        // holds.
        EXPECT_EQ(ports->count(), m_names.size() + 1);
        EXPECT_EQ(ports->currentText(), QStringLiteral("COM120 \u2014 rfc2217://lab-pi:3333"));
        EXPECT_EQ(ports->itemData(ports->currentIndex(), Qt::ToolTipRole).toString(),
                  QStringLiteral("rfc2217://lab-pi:3333"));
        Click(IDC_CONNECT);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_dlg.m_selection.port, 120);
}

TEST_F(CPortSettingsDlgTest, ListsTheDirectoryInItsOrderWithDevicesAsToolTips) {
    m_dlg.m_selection.port = 150;
    const int result = Run([&] {
        QComboBox* ports = List(IDC_PORT);
        ASSERT_EQ(ports->count(), m_names.size());
        for (int i = 0; i < ports->count(); ++i) {
            EXPECT_EQ(ports->itemText(i), m_labels[i]);
            EXPECT_EQ(ports->itemData(i, Qt::ToolTipRole).toString(), m_devices[i]);
        }
        // The label shortens the device to its last two parts: a slave at /dev/pts/5 is expected
        // as "COM150 — pts/5".
        const QString pts = QFileInfo(m_other.SlavePath()).fileName();
        EXPECT_EQ(ports->currentText(), QStringLiteral("COM150 \u2014 pts/") + pts);
        Click(IDC_CONNECT);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_dlg.m_selection.port, 150);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(CPortSettingsDlgTest, APortThatIsGoneGivesWayToTheFirstEntry) {
    // 77 is a number the fixture does not pin and -1 is no port at all; both must fall back to row
    // 0.
    for (const int last : {77, -1}) {
        CPortSettingsDlg dlg;
        dlg.m_selection.port = last;
        QObject* watcher = testing_support::WhenModalShown([&](QWidget*) {
            EXPECT_EQ(dlg.Item<QComboBox>(IDC_PORT)->currentIndex(), 0);
            // Ends the dialog without a click on Connect, so the fallback must reach
            // m_selection.port without that button.
            dlg.EndDialog(IDOK);
        });
        dlg.DoModal();
        delete watcher;
        EXPECT_EQ(dlg.m_selection.port, PortDirectory::ParsePortName(m_names[0])) << last;
    }
}

TEST_F(CPortSettingsDlgTest, TheUsersChoiceSetsThePortNumberAndEachListItsIndex) {
    // Port 12, baud index 11, and index 2 for data bits, parity and stop bits, shown below as
    // 115200, 7, Even and 2.
    m_dlg.m_selection = {12, 11, 2, 2, 2};
    const int result = Run([&] {
        // The lists show the selection, their items in table order (the sorted ones too).
        EXPECT_EQ(List(IDC_BAUD_RATE)->currentText(), QStringLiteral("115200"));
        EXPECT_EQ(List(IDC_DATA_BITS)->currentText(), QStringLiteral("7"));
        EXPECT_EQ(List(IDC_PARITY)->currentText(), QStringLiteral("Even"));
        EXPECT_EQ(List(IDC_STOP_BITS)->currentText(), QStringLiteral("2"));
        for (int i = 0; i < kDataBitsCount; ++i) {
            EXPECT_EQ(List(IDC_DATA_BITS)->itemText(i), g_dataBitsText[i]);
        }
        for (int i = 0; i < kStopBitsCount; ++i) {
            EXPECT_EQ(List(IDC_STOP_BITS)->itemText(i), g_stopBitsText[i]);
        }
        StepDown(IDC_PORT);    // COM12 -> the next port
        StepDown(IDC_PARITY);  // Even -> Mark
        Click(IDC_CONNECT);
    });
    EXPECT_EQ(result, IDOK);
    // The row after COM12 is what one step down selects. With only the two pinned ports, COM12 is
    // row 0, next is 1, and the expected port is 150.
    const int next = m_names.indexOf(QStringLiteral("COM12")) + 1;
    // COM12 must not be the last entry: there would be no row to step to, and the index below
    // would run past the list.
    ASSERT_LT(next, m_names.size());
    EXPECT_EQ(m_dlg.m_selection.port, PortDirectory::ParsePortName(m_names[next]));
    EXPECT_EQ(m_dlg.m_selection.parityIndex, MARKPARITY);
    // Lists the user did not touch keep the values of the selection.
    EXPECT_EQ(m_dlg.m_selection.baudIndex, 11);
    EXPECT_EQ(m_dlg.m_selection.dataBitsIndex, 2);
    EXPECT_EQ(m_dlg.m_selection.stopBitsIndex, 2);
    // The selection holds table indexes, and MakePortSettings turns them into line values: baud
    // index 11 becomes 115200 and data bits index 2 becomes 7.
    const PortSettings settings = MakePortSettings(m_dlg.m_selection);
    EXPECT_EQ(settings.baudRate, 115200u);
    EXPECT_EQ(settings.byteSize, 7);
}

// WayOutName uses these values as indexes into its names, so a change of order or a new value must
// be made there too.
enum class WayOut { ClickCancel, EnterPressesConnect, Escape, CloseBox, ClickConnect };

class CPortSettingsWayOutTest : public CPortSettingsDlgTest,
                                public testing::WithParamInterface<WayOut> {};

TEST_P(CPortSettingsWayOutTest, EndsTheDialogOnce) {
    // Counts the dialog's finished signal, since a way out that ended the dialog twice could still
    // return the right result.
    int finished = 0;
    QObject::connect(&m_dlg, &QDialog::finished, [&finished] { ++finished; });
    m_dlg.m_selection.port = 12;
    const int result = Run([&] {
        switch (GetParam()) {
            case WayOut::ClickCancel:
                Click(IDCANCEL);
                break;
            case WayOut::EnterPressesConnect:
                // The key goes to the baud rate list, not to the button, so Enter has to reach
                // Connect from another control.
                QTest::keyClick(List(IDC_BAUD_RATE), Qt::Key_Return);
                break;
            case WayOut::Escape:
                QTest::keyClick(&m_dlg, Qt::Key_Escape);
                break;
            case WayOut::CloseBox:
                m_dlg.close();
                break;
            case WayOut::ClickConnect:
                Click(IDC_CONNECT);
                break;
        }
        // A way out that fails would leave DoModal waiting forever. Ending with -1, neither IDOK
        // nor IDCANCEL, frees the run and also fails the result check.
        if (m_dlg.isVisible()) {
            ADD_FAILURE() << "still open";
            m_dlg.EndDialog(-1);
        }
    });
    const bool connect =
        GetParam() == WayOut::EnterPressesConnect || GetParam() == WayOut::ClickConnect;
    EXPECT_EQ(result, connect ? IDOK : IDCANCEL);
    EXPECT_EQ(finished, 1);
}

std::string WayOutName(const testing::TestParamInfo<WayOut>& info) {
    static const char* const names[] = {"ClickCancel", "Enter", "Escape", "CloseBox",
                                        "ClickConnect"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, CPortSettingsWayOutTest,
                         testing::Values(WayOut::ClickCancel, WayOut::EnterPressesConnect,
                                         WayOut::Escape, WayOut::CloseBox, WayOut::ClickConnect),
                         WayOutName);

struct IntervalCase {
    bool on;
    const char* text;
    std::vector<const char*> boxes;  // the messages, in order; none: accepted
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of IntervalCase; it
// makes a failing case print as, for example, on, "1001".
void PrintTo(const IntervalCase& c, std::ostream* out) {
    *out << (c.on ? "on, \"" : "off, \"") << c.text << "\"";
}

class CPortSettingsIntervalTest : public CPortSettingsDlgTest,
                                  public testing::WithParamInterface<IntervalCase> {};

TEST_P(CPortSettingsIntervalTest, ConnectChecksTheTxInterval) {
    const IntervalCase& c = GetParam();
    m_dlg.m_selection.port = 12;
    bool stayedOpen = false;
    QWidget* focus = nullptr;
    const int result = Run([&] {
        m_dlg.Item<QAbstractButton>(IDC_TX_INTERVAL)->setChecked(c.on);
        m_dlg.Item<QLineEdit>(IDC_TX_INTERVAL_MS)->setText(QString::fromUtf8(c.text));
        Click(IDC_CONNECT);
        // Read right after the click, while the dialog is still up: the Cancel below closes it,
        // and afterwards neither visibility nor focus would tell how Connect was answered.
        stayedOpen = m_dlg.isVisible();
        focus = m_dlg.focusWidget();
        if (stayedOpen) {
            Click(IDCANCEL);
        }
    });
    if (c.boxes.empty()) {
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(stayedOpen);
        EXPECT_TRUE(m_boxes.Boxes().empty());
        // The number is stored even with the option off: off with "5000" must give 5000 and a flag
        // of 0, because the range is enforced only when the option is on.
        EXPECT_EQ(m_dlg.m_nTxIntervalMs, QString(c.text).toInt());
        EXPECT_EQ(m_dlg.m_bTxInterval, c.on ? 1 : 0);
        return;
    }
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(focus, m_dlg.GetDlgItem(IDC_TX_INTERVAL_MS));
    // Stops the test on a wrong count, as the loop indexes the recorded boxes by the expected
    // ones.
    ASSERT_EQ(m_boxes.Boxes().size(), c.boxes.size());
    for (size_t i = 0; i < c.boxes.size(); ++i) {
        EXPECT_EQ(m_boxes.Boxes()[i].text, QString::fromUtf8(c.boxes[i])) << i;
        EXPECT_EQ(m_boxes.Boxes()[i].caption, ApplicationTitle()) << i;
        EXPECT_EQ(m_boxes.Boxes()[i].icon, MB_ICONEXCLAMATION) << i;
        // Over the settings dialog, which it blocks, not over the main window behind.
        EXPECT_EQ(m_boxes.Boxes()[i].over, &m_dlg) << i;
    }
}

// The exact texts expected in the boxes. With the option on, 0 and 1001 bring up the range
// message, while 1 and 1000 are accepted.
const char* const kRange = "0과 1000 사이의 정수를 입력하십시오.";
const char* const kInteger = "정수를 입력하십시오.";

// An empty field fails the exchange that Connect starts with: one prompt, and the dialog stays
// open whether the option is on or off.
INSTANTIATE_TEST_SUITE_P(
    Cases, CPortSettingsIntervalTest,
    testing::Values(IntervalCase{true, "0", {kRange}}, IntervalCase{true, "1001", {kRange}},
                    IntervalCase{true, "1", {}}, IntervalCase{true, "1000", {}},
                    IntervalCase{false, "0", {}}, IntervalCase{false, "5000", {}},
                    IntervalCase{false, "", {kInteger}}, IntervalCase{true, "", {kInteger}}));

TEST(CPortSettingsDlgNames, PortNumberOfNameDropsTheLettersOfCom) {
    // Leading letters C, O and M go in whatever order they stand, then the digits up to the first
    // other character count: "MOC7" gives 7 and "COM1a2" gives 1. Where no digit follows directly,
    // as in "COMX1" or "COM", the result is 0.
    const std::pair<const char*, int> cases[] = {{"COM12", 12}, {"COM3", 3}, {"COM", 0},
                                                 {"COMX1", 0},  {"MOC7", 7}, {"COM255", 255},
                                                 {"COM1a2", 1}, {"XYZ", 0}};
    for (const auto& [name, number] : cases) {
        EXPECT_EQ(CPortSettingsDlg::PortNumberOfName(name), number) << name;
    }
}

}  // namespace
