/*
 * Brings up the main window for one test and plays the user on it: connecting through the modal
 * dialog, disconnecting, choosing from a pane's menu. The pseudo-terminal stands in for the
 * device, so what a test writes to it comes in through the window's own receive path. Much of this
 * needs the event loop to run, hence the waits on conditions. The window must be gone before the
 * message recorder and the port map are.
 */
#include "TerminalFixture.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "wireless/CWirelessUartDlg.h"

using namespace platform;
using testing_support::WaitUntil;

void TerminalFixture::SetUp() {
    testing_support::QtApp();
    m_map = std::make_unique<TempPortMap>();
    // Pinned before the window exists, so COM7 already leads to the pseudo-terminal when the
    // window first looks at the ports.
    m_map->Pin(kPort, m_pty.SlavePath());
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_dlg = std::make_unique<CTerminalDlg>();
    ASSERT_TRUE(m_dlg->Create());
    m_dlg->show();
    m_dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
}

void TerminalFixture::TearDown() {
    if (m_dlg && State().m_pWirelessDlg) {
        // The wireless window is closed while the main window that keeps its pointer is still
        // there.
        State().m_pWirelessDlg->DestroyWindow();
    }
    if (m_dlg) {
        m_dlg->DestroyWindow();
    }
    m_dlg.reset();
    // Self-deleting windows go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Released only now, so that a box or a port lookup during the window's closing still meets
    // the test's recorder and map.
    m_boxes.reset();
    m_map.reset();
}

void TerminalFixture::RunConnection(int port, const std::function<void(CPortSettingsDlg&)>& adjust,
                                    bool cancel) {
    StartConnection(port, adjust, cancel);
    // A network port connects while the window runs: until it has ended, one way or the other.
    EXPECT_TRUE(WaitUntil([&] { return !State().m_bConnecting; }, std::chrono::seconds(10)))
        << "the connection did not end its attempt";
}

void TerminalFixture::StartConnection(int port,
                                      const std::function<void(CPortSettingsDlg&)>& adjust,
                                      bool cancel) {
    bool shown = false;
    // The watcher deletes itself once it has acted; the pointer then reads null.
    const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
        auto* settings = qobject_cast<CPortSettingsDlg*>(modal);
        ASSERT_NE(settings, nullptr);
        shown = true;
        auto* ports = settings->Item<QComboBox>(IDC_PORT);
        const int index = settings->PortIndex(port);
        if (index >= 0) {
            ports->setCurrentIndex(index);
            // Setting the index from code does not send the activated signal of a user's choice,
            // so the handler is called directly.
            settings->OnSelChangePort();
        }
        if (adjust) {
            // Runs after the port is chosen, so adjust has the last word on the dialog's fields.
            adjust(*settings);
        }
        QTest::mouseClick(settings->GetDlgItem(cancel ? IDCANCEL : IDC_CONNECT), Qt::LeftButton);
    });
    m_dlg->Item<QPushButton>(IDC_CONNECTION)->click();
    // If no dialog came, the watcher still refers to this call's local variables and must not
    // outlive them; if it has acted, this deletes null.
    delete watcher.data();
    EXPECT_TRUE(shown) << "the Serial Configuration dialog did not open";
}

void TerminalFixture::Disconnect() {
    ASSERT_EQ(State().m_bConnected.load(), 1);
    m_dlg->Item<QPushButton>(IDC_CONNECTION)->click();
    // Checked without a wait: disconnecting has to be complete when the click returns.
    ASSERT_EQ(State().m_bConnected.load(), 0);
}

void TerminalFixture::ConnectToPty(const std::function<void(CPortSettingsDlg&)>& adjust) {
    RunConnection(kPort, adjust);
    ASSERT_EQ(State().m_bConnected.load(), 1);
    // Boxes from connecting are dropped, so a test counts only its own.
    m_boxes->Clear();
}

void TerminalFixture::Receive(const QByteArray& bytes) {
    // The wait below ends at the pane's first growth past this length; a test that needs the exact
    // text follows with RxPaneShows.
    const qsizetype before = State().m_rxView.TextLength();
    ASSERT_TRUE(m_pty.WriteAll(bytes));
    // Every byte adds at least one character, but 0x00 in ASCII, which adds none: wait for the
    // queue to drain in that case.
    WaitUntil([&] { return State().m_rxView.TextLength() > before; },
              std::chrono::milliseconds(bytes.contains('\0') ? 300 : 10000));
    QCoreApplication::processEvents();
}

bool TerminalFixture::RxPaneShows(const QString& text) {
    return WaitUntil([&] { return State().m_rxView.Text() == text; });
}

int TerminalFixture::BoxesWithText(const QString& text) const {
    int count = 0;
    for (const RecordedMessageBox& box : m_boxes->Boxes()) {
        count += box.text == text ? 1 : 0;
    }
    return count;
}

void TerminalFixture::ChooseWrapLines(CTermView& pane) {
    // QSignalSpy stores arguments as QVariant, which needs the pointer type registered.
    qRegisterMetaType<QMenu*>();
    QSignalSpy shown(&pane, &CTermView::ContextMenuShown);
    QTest::mousePress(pane.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_EQ(shown.count(), 1);
    auto* menu = shown.at(0).at(0).value<QMenu*>();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    const QList<QAction*> items = menu->actions();
    const auto wrap = std::find_if(items.begin(), items.end(), [](QAction* a) {
        return a->data().toUInt() == ID_INRICH_WRAP_LINES;
    });
    ASSERT_NE(wrap, items.end());
    ASSERT_EQ((*wrap)->text(), QStringLiteral("Wrap lines"));
    // Return triggers the highlighted item, so the item is made active first.
    menu->setActiveAction(*wrap);
    QTest::keyClick(menu, Qt::Key_Return);
}
