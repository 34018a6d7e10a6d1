// The panes' "Time stamps" and "Save As..." in the main window, on a real pseudo-terminal: frames
// a device sends 200 ms apart each on a line of their own behind the time they came, the choice
// kept per pane in the settings file, Copy and Save As giving the stamps as shown, and a save
// that fails told in a box. The stamping rules alone are test_PaneTimeStamps.cpp's.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <chrono>
#include <thread>

#include "TerminalFixture.h"
#include "platform/SettingsFile.h"

namespace {

using namespace platform;
using testing_support::WaitUntil;

// The label must match exactly and submenus are not searched. No match gives null, so callers
// assert on the result before they trigger it.
QAction* PaneMenuItem(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

class TerminalTimeStampsTest : public TerminalFixture {
protected:
    // "Time stamps" from the pane's own menu, as a user turns it on or off.
    void ToggleTimeStamps(CTermView& pane, bool expectedBefore) {
        // The menu is built anew on each call and owned here, so the action found in it is used
        // only while this pointer lives.
        std::unique_ptr<QMenu> menu(pane.CreateContextMenu());
        QAction* stamps = PaneMenuItem(menu.get(), QStringLiteral("Time stamps"));
        // A fatal assertion leaves only this helper, not the test that called it; the caller runs
        // on with the stamps unchanged.
        ASSERT_NE(stamps, nullptr);
        EXPECT_TRUE(stamps->isCheckable());
        EXPECT_EQ(stamps->isChecked(), expectedBefore);
        stamps->trigger();
        EXPECT_EQ(pane.IsTimeStamps(), !expectedBefore);
    }
};

TEST_F(TerminalTimeStampsTest, FramesTwoHundredMillisecondsApartStandOnLinesOfTheirOwn) {
    CTermView& rx = State().m_rxView;
    EXPECT_FALSE(rx.IsTimeStamps());
    ConnectToPty();
    Receive(QByteArray("\x10"));  // before the stamps: stays as it was
    ToggleTimeStamps(rx, false);
    const QByteArray frames[] = {QByteArray("\x01\x02\x03", 3), QByteArray("\x04\x05", 2),
                                 QByteArray("\x06", 1)};
    // The device's own pace.
    std::thread device([&] {
        for (const QByteArray& frame : frames) {
            m_pty.WriteAll(frame);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    const bool allShown = WaitUntil([&] { return rx.Text().endsWith(QStringLiteral("06 ")); });
    device.join();
    ASSERT_TRUE(allShown) << rx.Text().toStdString();

    const QStringList lines = rx.Text().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << rx.Text().toStdString();
    // Turned on in the middle of a line, that line goes on unbroken and unstamped (the data has
    // no break there); the silence before the second frame begins the first stamped line.
    EXPECT_EQ(lines[0], QStringLiteral("10 01 02 03 "));
    static const QRegularExpression kStamped(
        QStringLiteral("^\\[(\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d)\\] (.*)$"));
    const QRegularExpressionMatch second = kStamped.match(lines[1]);
    const QRegularExpressionMatch third = kStamped.match(lines[2]);
    ASSERT_TRUE(second.hasMatch() && third.hasMatch()) << rx.Text().toStdString();
    EXPECT_EQ(second.captured(2), QStringLiteral("04 05 "));
    EXPECT_EQ(third.captured(2), QStringLiteral("06 "));
    const auto time = [](const QRegularExpressionMatch& m) {
        return QTime::fromString(m.captured(1), QStringLiteral("HH:mm:ss.zzz"));
    };
    const int gap = time(second).msecsTo(time(third));
    EXPECT_GE(gap, 100) << gap;
    EXPECT_LE(gap, 600) << gap;
    const QTime now = QTime::currentTime();
    EXPECT_LE(std::abs(time(third).msecsTo(now)), 5000) << "local time";

    // Copy gives the stamps as shown.
    rx.OnSelectAll();
    rx.OnCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), rx.Text());
}

TEST_F(TerminalTimeStampsTest, TheChoiceIsKeptPerPaneAndTurningItOffAppliesFromThenOn) {
    ToggleTimeStamps(State().m_txView, false);
    // Read while the window is still open, so the choice has to be in the file as soon as the menu
    // item is triggered.
    const QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    EXPECT_TRUE(settings.value(QStringLiteral("panes/tx_time_stamps")).toBool());
    // The key of the untouched pane is absent, not merely false.
    EXPECT_FALSE(settings.contains(QStringLiteral("panes/rx_time_stamps")));

    ConnectToPty();
    State().m_txEdit.setText(QStringLiteral("41 42"));
    m_dlg->Item<QPushButton>(IDC_SEND)->click();
    ASSERT_EQ(m_pty.ReadExactly(2), QByteArray("AB"));
    const QString stamped = State().m_txView.Text();
    // The anchors span the whole pane, so both bytes of the transmission stand behind a single
    // stamp.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] 41 42 $"))
                    .match(stamped)
                    .hasMatch())
        << stamped.toStdString();
    Disconnect();
    // The first window is gone before the second is made, so the second can know the choice only
    // from what was stored.
    m_dlg.reset();

    m_dlg = std::make_unique<CTerminalDlg>();
    ASSERT_TRUE(m_dlg->Create());
    EXPECT_TRUE(State().m_txView.IsTimeStamps());
    EXPECT_FALSE(State().m_rxView.IsTimeStamps());
    ToggleTimeStamps(State().m_txView, true);
    m_dlg->show();
    ConnectToPty();
    State().m_txEdit.setText(QStringLiteral("41 42"));
    m_dlg->Item<QPushButton>(IDC_SEND)->click();
    ASSERT_EQ(m_pty.ReadExactly(2), QByteArray("AB"));
    EXPECT_EQ(State().m_txView.Text(), QStringLiteral("41 42 "));
}

TEST_F(TerminalTimeStampsTest, SaveAsWritesThePaneAsCopyGivesItAndTellsAFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CTermView& rx = State().m_rxView;
    ToggleTimeStamps(rx, false);
    State().m_nRxMode = 0;
    // The text checks below need ASCII notation; in hex the pane would show "63 61 66" in place of
    // "caf".
    m_dlg->Item<QAbstractButton>(IDC_RX_ASCII)->click();
    ConnectToPty();
    // C3 A9 is é in UTF-8, and the CR LF pair must end up as a single line break.
    Receive(QByteArray("caf\xC3\xA9\r\nline two"));
    ASSERT_TRUE(WaitUntil([&] { return rx.Text().endsWith(QStringLiteral("line two")); }));

    const auto saveThroughTheDialog = [&](const QString& name) {
        // The watcher is set up before the menu item is triggered, because the modal dialog holds
        // up this function until it closes. The lambda runs during that time and takes its
        // captures by copy.
        const QPointer<QObject> watcher = testing_support::WhenModalShown([=](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "no file dialog";
                modal->close();
                return;
            }
            // Set before the assertion below, which would leave the dialog open: the timer then
            // rejects it after 5 seconds and the test goes on.
            QTimer::singleShot(5000, dialog, &QFileDialog::reject);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            // Qt's own dialog gives its name field this object name; a native dialog would have no
            // such child to find.
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            nameField->setText(name);
            QTest::keyClick(nameField, Qt::Key_Return);
        });
        std::unique_ptr<QMenu> menu(rx.CreateContextMenu());
        QAction* save = PaneMenuItem(menu.get(), QStringLiteral("Save As..."));
        ASSERT_NE(save, nullptr);
        save->trigger();
        // The QPointer is null if the watcher has already gone, and deleting null does nothing.
        delete watcher.data();
    };
    saveThroughTheDialog(dir.filePath(QStringLiteral("pane.txt")));
    QFile saved(dir.filePath(QStringLiteral("pane.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    rx.OnSelectAll();
    rx.OnCopy();
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), QGuiApplication::clipboard()->text());
    // Checks three things in one piece: é came through, the line break is single, and the second
    // line has a stamp of its own.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("] café\n[")));
    // No box after the good save, so the one counted below belongs to the failed save.
    EXPECT_TRUE(m_boxes->Boxes().empty());

    // The folders in this path do not exist, so the file cannot be created.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/pane.txt"));
    saveThroughTheDialog(nowhere);
    ASSERT_EQ(m_boxes->Boxes().size(), 1u);
    // Only the start is compared; the reason after the line break is left open.
    EXPECT_TRUE(m_boxes->Boxes()[0].text.startsWith(
        QStringLiteral("The pane could not be saved to %1:\n").arg(nowhere)))
        << m_boxes->Boxes()[0].text.toStdString();
    EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONERROR);
}

}  // namespace
