// What a screen reader says for the controls of every window: no control goes unnamed, a combo
// box says what it is for through its label (or its description where it has none), and the
// names are the ones each control should have.

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "TerminalFixture.h"
#include "app/CAboutDlg.h"
#include "app/CTxDataDlg.h"
#include "wireless/CWirelessUartDlg.h"

using namespace platform;

namespace {

// Pictures without an id are decoration (the about box's icon); everything else is named.
bool IsDecoration(Dialog& dlg, QWidget* control, QAccessible::Role role) {
    // The first three roles are skipped whatever their id. A picture is skipped only when it has
    // no id, so one that gets an id must get a name too.
    return role == QAccessible::Border || role == QAccessible::Client ||
           role == QAccessible::Grouping ||
           (role == QAccessible::Graphic && dlg.GetDlgCtrlID(control) == -1);
}

// Each relation pairs an interface with the kind of relation. The first label found speaks for the
// control, and a control without one gives an empty text.
QString Label(QAccessibleInterface* iface) {
    const auto labels = iface->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// What a reader has to say what the control is for.
QString Purpose(QAccessibleInterface* iface) {
    // A combo box gives its current item as its name, so checking the name would pass a box that
    // nobody can tell the purpose of. The label goes first and the description is only the
    // fallback.
    if (iface->role() == QAccessible::ComboBox) {
        return Label(iface).isEmpty() ? iface->text(QAccessible::Description) : Label(iface);
    }
    return iface->text(QAccessible::Name);
}

// Gives back the offenders as text instead of a yes or no, so that comparing with "" prints the
// class, id and role of each one when the test fails.
std::string UnnamedControls(Dialog& dlg) {
    QStringList unnamed;
    // Only direct children are judged. Inner parts of a control, such as the text field of an
    // editable combo box, have to be checked by a test of their own.
    for (QWidget* control : dlg.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        if (iface == nullptr || IsDecoration(dlg, control, iface->role())) {
            continue;
        }
        // A name made of blanks counts as no name, since a reader would say nothing for it.
        if (Purpose(iface).trimmed().isEmpty()) {
            unnamed << QStringLiteral("%1 (id %2, role %3)")
                           .arg(QString::fromLatin1(control->metaObject()->className()))
                           .arg(dlg.GetDlgCtrlID(control))
                           .arg(iface->role());
        }
    }
    return unnamed.join(QStringLiteral(", ")).toStdString();
}

// Expects a control that exists and has an accessible interface. Unlike UnnamedControls, it does
// not skip a null one.
std::string PurposeOf(QWidget* control) {
    return Purpose(QAccessible::queryAccessibleInterface(control)).toStdString();
}

class WindowNamesTest : public TerminalFixture {};

// The dialogs are created but not run modally, so all five windows exist at the same time and can
// go through one loop.
TEST_F(WindowNamesTest, NoControlOfAnyWindowGoesUnnamed) {
    CPortSettingsDlg settings;
    CAboutDlg about;
    CTxDataDlg txData;
    ASSERT_TRUE(settings.Create());
    ASSERT_TRUE(about.Create());
    ASSERT_TRUE(txData.Create());
    m_dlg->OnWirelessUart();
    // This has to stop the test when it fails, because the table below hands the pointer to a loop
    // that dereferences it.
    ASSERT_NE(State().m_pWirelessDlg, nullptr);
    const std::pair<const char*, Dialog*> windows[] = {{"main window", m_dlg.get()},
                                                       {"Serial Configuration", &settings},
                                                       {"About", &about},
                                                       {"TX DATA", &txData},
                                                       {"Wireless UART", State().m_pWirelessDlg}};
    for (const auto& [window, dlg] : windows) {
        EXPECT_EQ(UnnamedControls(*dlg), "") << window;
    }
}

TEST_F(WindowNamesTest, ControlsAreNamedForWhatTheyHold) {
    CTerminalDlg& dlg = *m_dlg;
    const struct {
        int id;
        const char* purpose;
    } cases[] = {
        {IDC_SETTINGS_PORT, "Port"},     {IDC_SETTINGS_RATE, "Rates"},
        {IDC_SETTINGS_DATA, "Data"},     {IDC_SETTINGS_PARITY, "Parity"},
        {IDC_SETTINGS_STOP, "stop"},     {IDC_SETTINGS_INTERVAL, "Interval(ms)"},
        {IDC_RX_ASCII, "RX ASCII"},      {IDC_RX_HEX, "RX HEX"},
        {IDC_TX_ASCII, "TX ASCII"},      {IDC_TX_HEX, "TX HEX"},
        {IDC_TX_EDIT, "TX data"},        {IDC_LINE_FEED, "Line Feed in Hex Mode"},
        {IDC_PERIOD_MS, "Period [ms]"},  {IDC_MULTI_INTERVAL_MS, "Interval between packets [ms]"},
        {IDC_STATUS_PORT, "Port state"}, {IDC_STATUS_TIME, "Connected since"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PurposeOf(dlg.GetDlgItem(c.id)), c.purpose) << c.id;
    }
    // Status fields are read by their left texts, which label them.
    EXPECT_EQ(Label(QAccessible::queryAccessibleInterface(dlg.GetDlgItem(IDC_SETTINGS_RATE)))
                  .toStdString(),
              "Rates")
        << "a status field's left text is its label";
    // The two panes are reached as members through the access class, not by an id as the controls
    // in the table are.
    EXPECT_EQ(PurposeOf(&CTerminalDlgAccess(dlg).m_rxView), "RX pane");
    EXPECT_EQ(PurposeOf(&CTerminalDlgAccess(dlg).m_txView), "TX pane");

    CPortSettingsDlg settings;
    ASSERT_TRUE(settings.Create());
    const struct {
        int id;
        const char* label;
    } lists[] = {{IDC_PORT, "Port"},
                 {IDC_BAUD_RATE, "Rates"},
                 {IDC_DATA_BITS, "Data"},
                 {IDC_PARITY, "Parity"},
                 {IDC_STOP_BITS, "stop"}};
    // Purpose would return the label alone. Here label and name are read separately, so the test
    // covers both what the box is for and what is chosen in it.
    for (const auto& c : lists) {
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(settings.GetDlgItem(c.id));
        EXPECT_EQ(Label(iface).toStdString(), c.label) << c.id;
        // The box itself says its current item.
        EXPECT_EQ(iface->text(QAccessible::Name), settings.Item<QComboBox>(c.id)->currentText())
            << c.id;
    }
}

TEST_F(WindowNamesTest, ComboBoxesWithoutALabelSayWhatTheyAreForInTheirDescription) {
    CTxDataDlg txData;
    ASSERT_TRUE(txData.Create());
    // With no label to find, Purpose falls back to the description of the box.
    EXPECT_EQ(PurposeOf(txData.GetDlgItem(IDC_TX_DATA_MODE)), "Notation");
    // The text field is not a combo box to Purpose, which therefore reads its name. The
    // description of the box around it does not help here, so the field needs the text itself.
    EXPECT_EQ(PurposeOf(txData.Item<QComboBox>(IDC_TX_DATA_MODE)->lineEdit()), "Notation")
        << "the editable box's text field, where the focus goes";
    m_dlg->OnWirelessUart();
    CWirelessUartDlg* wireless = State().m_pWirelessDlg;
    ASSERT_NE(wireless, nullptr);
    EXPECT_EQ(PurposeOf(wireless->GetDlgItem(IDC_DEVICE_TYPE)), "Device type");
    EXPECT_EQ(PurposeOf(wireless->GetDlgItem(IDC_WAIT_STATUS)), "Wait for status answers");
}

}  // namespace
