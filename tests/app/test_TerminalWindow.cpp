// The main window: its start-up state, layout, menus, keys, the wireless dialog and closing.

#include <algorithm>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include "TerminalFixture.h"
#include "app/CAboutDlg.h"
#include "app/TerminalMessages.h"
#include "platform/SettingsFile.h"
#include "wireless/CWirelessUartDlg.h"

using namespace platform;
using testing_support::WaitUntil;

using TerminalWindowTest = TerminalFixture;

// The state is read straight from the window the fixture hands over, before any input, so each
// value here comes from construction and creation alone.
TEST_F(TerminalWindowTest, StartsDisconnectedWithTheDocumentedState) {
    CTerminalDlg& dlg = *m_dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Veltrix  Inc. - "));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STATUS_PORT), QStringLiteral("Port Closed"));
    // These status fields stay blank while no port is open. The id is streamed into the failure
    // text because the whole loop shares one assertion line.
    for (int id : {IDC_SETTINGS_PORT, IDC_SETTINGS_PARITY, IDC_SETTINGS_STOP, IDC_SETTINGS_DATA,
                   IDC_SETTINGS_RATE, IDC_SETTINGS_INTERVAL, IDC_STATUS_TIME, IDC_STATUS_SPARE}) {
        EXPECT_TRUE(dlg.GetDlgItemText(id).isEmpty()) << id;
    }
    EXPECT_TRUE(dlg.Item<QRadioButton>(IDC_RX_HEX)->isChecked());
    EXPECT_TRUE(dlg.Item<QRadioButton>(IDC_TX_HEX)->isChecked());
    EXPECT_FALSE(dlg.Item<QRadioButton>(IDC_TX_ASCII)->isChecked());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_PERIOD_MS), QStringLiteral("1000"));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_MULTI_INTERVAL_MS), QStringLiteral("0"));
    for (int id : {IDC_PERIODIC, IDC_MULTI_DATA, IDC_IMMEDIATELY}) {
        EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled()) << id;
    }
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CONNECTION), QStringLiteral("Connection"));
    EXPECT_EQ(CTerminalDlgAccess(dlg).m_bConnected.load(), 0);
    EXPECT_EQ(g_hMainWnd, &dlg);
    EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(IDC_CONNECTION));  // the first control
}

// Each pane is checked twice. Matching the placeholder alone would still pass if pane and
// placeholder moved together, so the second pair pins both to fixed dialog units, which
// MapDialogRect turns into pixels.
TEST_F(TerminalWindowTest, PanesLieOnTheirPlaceholdersWithTheirLimitAndFont) {
    CTerminalDlg& dlg = *m_dlg;
    EXPECT_EQ(CTerminalDlgAccess(dlg).m_rxView.geometry(),
              dlg.GetDlgItem(IDC_RX_PANE_AREA)->geometry());
    EXPECT_EQ(CTerminalDlgAccess(dlg).m_txView.geometry(),
              dlg.GetDlgItem(IDC_TX_PANE_AREA)->geometry());
    EXPECT_EQ(CTerminalDlgAccess(dlg).m_rxView.geometry(), Dialog::MapDialogRect(2, 56, 402, 149));
    EXPECT_EQ(CTerminalDlgAccess(dlg).m_txView.geometry(), Dialog::MapDialogRect(2, 224, 402, 96));
    for (CTermView* pane : {&CTerminalDlgAccess(dlg).m_rxView, &CTerminalDlgAccess(dlg).m_txView}) {
        // The limit is 10,485,760, the same for both panes.
        EXPECT_EQ(pane->GetTextLimit(), 10 * 1024 * 1024);
        // Both panes answer to the same control id, so an id lookup cannot tell RX from TX. Code
        // that needs one of them has to go through m_rxView or m_txView.
        EXPECT_EQ(dlg.GetDlgCtrlID(pane), IDC_LOG_PANE);
        // A height of 15 asks for a 15-pixel character cell in the face "Arial".
        EXPECT_EQ(pane->font().family(), QStringLiteral("Arial"));
        // Font metrics differ a little between systems, so a height of 14, 15 or 16 passes.
        EXPECT_NEAR(QFontMetrics(pane->font()).height(), 15, 1);
        EXPECT_TRUE(pane->isVisible());
    }
    // The line-feed field holds one hex byte.
    EXPECT_TRUE(CTerminalDlgAccess(dlg).m_lineFeedEdit.m_bFormatted);
    // Two characters are enough for one byte in hex, up to FF.
    EXPECT_EQ(CTerminalDlgAccess(dlg).m_lineFeedEdit.MaxChars(), 2);
    EXPECT_FALSE(CTerminalDlgAccess(dlg).m_lineFeedEdit.isReadOnly());
}

TEST_F(TerminalWindowTest, ControlsSitAtTheirTemplatePlaces) {
    struct Place {
        int id, x, y, cx, cy;
        const char* text;
    };
    // Positions and sizes are in dialog units, not pixels. An empty text means the control has to
    // start out blank.
    const Place places[] = {
        {IDC_CONNECTION, 275, 5, 48, 25, "Connection"},
        {IDC_PERIODIC, 308, 210, 37, 12, "Periodic"},
        {IDC_TX_ASCII, 29, 210, 33, 12, "ASCII"},
        {IDC_RX_HEX, 65, 42, 33, 12, "HEX"},
        {IDC_LINE_FEED, 382, 42, 22, 12, ""},
        {IDC_TX_EDIT, 2, 323, 344, 13, ""},
        {IDC_SEND, 349, 323, 35, 13, "SEND"},
        {IDC_RET, 385, 323, 19, 13, "RET"},
        {IDC_MULTI_DATA, 228, 210, 48, 12, "Multi-Data"},
        {IDC_IMMEDIATELY, 172, 210, 55, 12, "Immediately"},
        {IDC_DELETE, 349, 391, 35, 12, "Delete"},
    };
    for (const Place& p : places) {
        QWidget* w = m_dlg->GetDlgItem(p.id);
        // A missing control ends the test here, because the next line dereferences the pointer.
        ASSERT_NE(w, nullptr) << p.id;
        EXPECT_EQ(w->geometry(), Dialog::MapDialogRect(p.x, p.y, p.cx, p.cy)) << p.id;
        EXPECT_EQ(m_dlg->GetDlgItemText(p.id), QString::fromUtf8(p.text)) << p.id;
    }
    // The status row starts in single-data form, 5 pixels under the TX edit and 18 high; its
    // left edge and width are the template's.
    const QRect edit = m_dlg->GetDlgItem(IDC_TX_EDIT)->geometry();
    // Only x and width of this mapped rectangle are used. The template's y of 407 and height of 12
    // are replaced by a place computed in pixels from the TX edit's lower edge, so moving the edit
    // moves the status row too.
    const QRect port = Dialog::MapDialogRect(2, 407, 52, 12);
    EXPECT_EQ(m_dlg->GetDlgItem(IDC_STATUS_PORT)->geometry(),
              QRect(port.x(), edit.y() + edit.height() + 5, port.width(), 18));
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_STATUS_PORT), QStringLiteral("Port Closed"));
}

// Each menu is flattened to one string, so a changed name, order or separator shows up in a single
// comparison. A separator has an empty text and appears as the gap in "Stop Log, , Exit".
TEST_F(TerminalWindowTest, MenusCarryTheirItemsAndTheWindowMenuTheAboutItem) {
    QStringList bar;
    for (QAction* action : m_dlg->MenuBar()->actions()) {
        QStringList items;
        for (QAction* item : action->menu()->actions()) {
            items << item->text();
        }
        bar << action->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
    }
    EXPECT_EQ(bar, (QStringList{QStringLiteral("File: Send File..., Receive File..., , Start Log..., Stop Log, , Exit"),
                                QStringLiteral("Tools: Wireless UART, Module Profile, Plot"),
                                QStringLiteral("Line: Flow control, DTR, RTS, , Send Break, , Reconnect Automatically"),
                                QStringLiteral("Veltrix info...: About...")}));

    const QList<QAction*> system = m_dlg->SystemMenu()->actions();
    // The next line indexes size minus 2, which would be out of range with fewer than two entries.
    ASSERT_GE(system.size(), 2);
    EXPECT_TRUE(system[system.size() - 2]->isSeparator());
    EXPECT_EQ(system.last()->text(), QStringLiteral("Veltrix Terminal INFO(&A)..."));
    // The action carries its command id as data, so the id is checked as well as the visible text.
    EXPECT_EQ(system.last()->data().toUInt(), IDM_ABOUTBOX);

    // Both the window-menu item and About... show the about box with the history.
    for (int path = 0; path < 2; ++path) {
        QString history;
        // The handler has to be in place before the trigger, because the about box runs modally
        // and the trigger does not return until the box ends. EndDialog inside the handler is what
        // lets the test go on. If the handler does not run, history stays empty and the startsWith
        // check fails.
        const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
            auto* about = qobject_cast<CAboutDlg*>(modal);
            ASSERT_NE(about, nullptr);
            history = about->GetDlgItemText(IDC_HISTORY);
            about->EndDialog(IDOK);
        });
        if (path == 0) {
            system.last()->trigger();
        } else {
            m_dlg->MenuBar()->actions().last()->menu()->actions()[0]->trigger();
        }
        // The QPointer turns null if the watcher has already gone, and deleting null does nothing.
        // Removing it here keeps one pass's handler from reacting to the next pass's box.
        delete watcher.data();
        EXPECT_TRUE(
            history.startsWith(QStringLiteral("\r\n 2005.11.22 Period Value kill focus. \r\n")))
            << path;
        EXPECT_TRUE(history.endsWith(QStringLiteral("\r\n 2006.07.25 Wireless UART added. \r\n")));
    }
}

// Each case is one way for a user to close the box, run against a newly opened one. The action has
// to close it by itself; the fallback in the handler does not count as success.
TEST_F(TerminalWindowTest, AboutBoxClosesWithOKEnterEscapeAndTheCloseBox) {
    const struct {
        const char* what;
        std::function<void(CAboutDlg&)> act;
    } cases[] = {
        {"click OK", [](CAboutDlg& a) { QTest::mouseClick(a.GetDlgItem(IDOK), Qt::LeftButton); }},
        {"Enter, the focus on OK",
         [](CAboutDlg& a) {
             EXPECT_EQ(a.focusWidget(), a.GetDlgItem(IDOK));
             QTest::keyClick(a.focusWidget(), Qt::Key_Return);
         }},
        {"Enter in the history",
         [](CAboutDlg& a) {
             // The key goes to the history field rather than the button, so this covers Enter
             // reaching OK from a control that is not a button.
             a.GetDlgItem(IDC_HISTORY)->setFocus();
             QTest::keyClick(a.GetDlgItem(IDC_HISTORY), Qt::Key_Return);
         }},
        {"Escape", [](CAboutDlg& a) { QTest::keyClick(&a, Qt::Key_Escape); }},
        {"close box", [](CAboutDlg& a) { a.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        bool closedByAction = false;
        const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
            auto* about = qobject_cast<CAboutDlg*>(modal);
            ASSERT_NE(about, nullptr);
            shown = true;
            c.act(*about);
            // Visibility is read directly after the action, before the fallback can hide the box.
            // If the action had no effect, EndDialog still ends the modal loop, so the case fails
            // at closedByAction instead of hanging.
            closedByAction = !about->isVisible();
            if (!closedByAction) {
                about->EndDialog(IDCANCEL);
            }
        });
        m_dlg->MenuBar()->actions().last()->menu()->actions()[0]->trigger();
        delete watcher.data();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(closedByAction);
    }
}

TEST_F(TerminalWindowTest, EnterNeverPressesAButtonNorEndsTheWindow) {
    bool modalOpened = false;
    // This watcher is expected to stay idle. Should Enter open a modal window after all, closing
    // it lets the key click return and the flag reports the failure.
    const QPointer<QObject> watcher = testing_support::WhenModalShown([&](QWidget* modal) {
        modalOpened = true;
        modal->close();
    });
    // The list mixes edits, a radio button and push buttons, since Enter must do nothing even when
    // the focus is on Connection, SEND or RET.
    for (int id : {IDC_CONNECTION, IDC_TX_EDIT, IDC_PERIOD_MS, IDC_LINE_FEED, IDC_TX_HEX, IDC_SEND,
                   IDC_RET}) {
        QWidget* w = m_dlg->GetDlgItem(id);
        w->setFocus();
        ASSERT_EQ(m_dlg->focusWidget(), w) << id;
        QTest::keyClick(w, Qt::Key_Return);
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
        // tried.
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
        // Work posted by the key press is run now, so that a late effect is counted against the
        // control that caused it.
        QCoreApplication::processEvents();
        EXPECT_FALSE(m_dlg->IsDestroyed()) << id;
        EXPECT_TRUE(m_boxes->Boxes().empty()) << id;  // SEND or RET would say "not connected"
    }
    delete watcher.data();
    EXPECT_FALSE(modalOpened);
}

TEST_F(TerminalWindowTest, EscapeEndsTheWindowLikeCancelWithoutTheCloseSteps) {
    m_dlg->GetDlgItem(IDC_TX_EDIT)->setFocus();
    QTest::keyClick(m_dlg->GetDlgItem(IDC_TX_EDIT), Qt::Key_Escape);
    EXPECT_TRUE(m_dlg->IsDestroyed());
    // The dialog object outlives its window because the fixture still owns it, so its members can
    // be read after the window is destroyed.
    EXPECT_EQ(State().m_nPeriodMs, 1000);  // WM_CLOSE would have set it to 1
}

// The same key in the TX edit ends the window, so the line-feed field has to keep Escape from
// reaching the dialog.
TEST_F(TerminalWindowTest, EscapeInTheLineFeedFieldDoesNotEndTheWindow) {
    State().m_lineFeedEdit.setFocus();
    QTest::keyClick(&State().m_lineFeedEdit, Qt::Key_Escape);
    EXPECT_FALSE(m_dlg->IsDestroyed());
}

TEST_F(TerminalWindowTest, ExitEndsTheWindow) {
    m_dlg->MenuBar()->actions()[0]->menu()->actions().last()->trigger();  // Exit
    EXPECT_TRUE(m_dlg->IsDestroyed());
    // The period is unchanged, so Exit, like Escape, ends the window without passing through the
    // WM_CLOSE steps.
    EXPECT_EQ(State().m_nPeriodMs, 1000);
}

TEST_F(TerminalWindowTest, WirelessUartOpensOneDialogAndFocusesItTheSecondTime) {
    QAction* wireless = m_dlg->MenuBar()->actions()[1]->menu()->actions()[0];
    wireless->trigger();
    CWirelessUartDlg* first = State().m_pWirelessDlg;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // The main window is made active first. Otherwise the dialog could still be active from its
    // opening, and the later check would not show that the second command brought it forward.
    m_dlg->activateWindow();
    wireless->trigger();
    EXPECT_EQ(State().m_pWirelessDlg, first);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // An unchanged pointer does not rule out a second, untracked dialog, so the visible ones are
    // counted among all top-level windows.
    EXPECT_EQ(std::count_if(
                  windows.begin(), windows.end(),
                  [](QWidget* w) { return qobject_cast<CWirelessUartDlg*>(w) && w->isVisible(); }),
              1);
    // Activation goes through the window system and may arrive later, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return first->isActiveWindow(); }));

    // Closing it tells the main window, which forgets it; the next command opens a new one.
    QPointer<CWirelessUartDlg> closing(first);
    first->close();
    // The pointer is cleared during close itself, while the object may live on until the event
    // loop deletes it. That is why only the deletion is waited for.
    EXPECT_EQ(State().m_pWirelessDlg, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return closing.isNull(); }));
    wireless->trigger();
    EXPECT_NE(State().m_pWirelessDlg, nullptr);
}

TEST_F(TerminalWindowTest, TheWirelessPointerClearsWhenTheDialogGoesUnannounced) {
    m_dlg->MenuBar()->actions()[1]->menu()->actions()[0]->trigger();
    ASSERT_NE(State().m_pWirelessDlg, nullptr);
    // Deleted without being closed, the dialog never says it stops listening before it goes.
    delete State().m_pWirelessDlg.data();
    // No close notice was sent, so the pointer has to clear through the object's destruction
    // alone.
    EXPECT_EQ(State().m_pWirelessDlg, nullptr);
    // Received bytes are not forwarded to the gone dialog.
    const uint8_t byte = 0x41;
    // With a dangling pointer this call would reach into freed memory; a result of 1 for the one
    // byte shows that reception carries on.
    EXPECT_EQ(m_dlg->OnRxData(&byte, 1), 1);
}

TEST_F(TerminalWindowTest, TheMainWindowEndsAnOpenWirelessDialogWithItself) {
    m_dlg->OnWirelessUart();
    // A separate guarded pointer is needed because the window's own member is gone after the
    // reset.
    const QPointer<CWirelessUartDlg> wireless(State().m_pWirelessDlg);
    ASSERT_NE(wireless, nullptr);
    // The dialog's link is the main window: it must not outlive it, not even until the next turn
    // of the event loop.
    m_dlg.reset();
    // No events are processed between the reset and this check, so a deferred deletion would fail
    // it.
    EXPECT_TRUE(wireless.isNull());
}

// The last argument picks the direction: 1 reads the controls into the members, 0 writes the
// members to the controls. The value 250 travels from the field to m_nPeriodMs, then 40 travels
// back.
TEST_F(TerminalWindowTest, UpdateDataMessageExchangesInTheAskedDirection) {
    m_dlg->SetDlgItemText(IDC_PERIOD_MS, QStringLiteral("250"));
    EXPECT_EQ(m_dlg->SendMessage(WM_UPDATE_DATA, 0, 1), 1);
    EXPECT_EQ(State().m_nPeriodMs, 250);
    State().m_nPeriodMs = 40;
    EXPECT_EQ(m_dlg->SendMessage(WM_UPDATE_DATA, 0, 0), 1);
    EXPECT_EQ(m_dlg->GetDlgItemText(IDC_PERIOD_MS), QStringLiteral("40"));
    m_dlg->SetDlgItemText(IDC_PERIOD_MS, QString());
    // An empty field is not an integer, so the exchange returns 0 and shows one message box asking
    // for an integer.
    EXPECT_EQ(m_dlg->SendMessage(WM_UPDATE_DATA, 0, 1), 0);
    EXPECT_EQ(BoxesWithText(QStringLiteral("정수를 입력하십시오.")), 1);
}

TEST(TerminalDateTime, DayIsPaddedWithABlankEverythingElseWithZeros) {
    struct Case {
        QDateTime time;
        const char* text;
    };
    // A single-digit day gets a blank, so the 5th becomes " 5", while month 7 becomes "07" and
    // hour 0 becomes "00". The 12th fills both places and needs no padding.
    const Case cases[] = {
        {QDateTime(QDate(2006, 7, 5), QTime(9, 3, 7)), "2006년07월 5일 09시03분07초"},
        {QDateTime(QDate(2026, 12, 12), QTime(23, 59, 0)), "2026년12월12일 23시59분00초"},
        {QDateTime(QDate(2027, 1, 3), QTime(0, 0, 9)), "2027년01월 3일 00시00분09초"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTerminalDlg::MakeDateTimeText(c.time), QString::fromUtf8(c.text));
    }
}

// The setting is followed from the pane's menu into the settings file and back into a second
// window. Changing only RX shows that the panes keep separate values.
TEST_F(TerminalWindowTest, EachPanesWrapLinesIsKeptInTheSettingsFileForTheNextStart) {
    for (CTermView* pane : {&State().m_rxView, &State().m_txView}) {
        EXPECT_FALSE(pane->IsWrapLines());  // as the window is designed
    }
    // The user turns wrapping on in the RX pane's own menu.
    ASSERT_NO_FATAL_FAILURE(ChooseWrapLines(State().m_rxView));
    EXPECT_TRUE(State().m_rxView.IsWrapLines());
    EXPECT_FALSE(State().m_txView.IsWrapLines());
    // The file is read while the window is still open, so the choice has to be stored when it is
    // made, not at closing.
    const QSettings file(SettingsFilePath(), QSettings::IniFormat);
    EXPECT_TRUE(file.value(QStringLiteral("panes/rx_wrap_lines")).toBool());
    // The untouched pane has no key at all, so its unwrapped state comes from the default.
    EXPECT_FALSE(file.contains(QStringLiteral("panes/tx_wrap_lines")));

    // The next window starts as the user left the panes.
    m_dlg->DestroyWindow();
    m_dlg = std::make_unique<CTerminalDlg>();
    ASSERT_TRUE(m_dlg->Create());
    EXPECT_TRUE(State().m_rxView.IsWrapLines());
    EXPECT_FALSE(State().m_txView.IsWrapLines());
}
