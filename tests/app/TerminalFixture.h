#pragma once
// The main window, created and shown offscreen, with a real pseudo-terminal pinned as COM7 and
// every message box recorded.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CTerminalDlgAccess.h"
#include "app/CPortSettingsDlg.h"
#include "app/CTerminalDlg.h"
#include "platform/MessageBoxRecorder.h"
#include "support/PtyPair.h"
#include "support/QtTestApp.h"
#include "support/TempPortMap.h"

class TerminalFixture : public ::testing::Test {
protected:
    static constexpr int kPort = 7;

    void SetUp() override;
    void TearDown() override;

    // Connection through the Serial Configuration dialog: chooses COM<port>, lets adjust change
    // the dialog, then presses Connect (or Cancel when cancel is set), and waits until a network
    // port's attempt has ended.
    void RunConnection(int port, const std::function<void(CPortSettingsDlg&)>& adjust = {},
                       bool cancel = false);
    // The same without the wait: returns once the dialog has closed, a network port's attempt
    // still under way.
    void StartConnection(int port, const std::function<void(CPortSettingsDlg&)>& adjust = {},
                         bool cancel = false);
    // Connection while connected: Disconnect, no dialog.
    void Disconnect();
    void ConnectToPty(const std::function<void(CPortSettingsDlg&)>& adjust = {});

    // Bytes written on the far end of the line; waits until the window has shown them.
    void Receive(const QByteArray& bytes);
    // Waits until the RX pane holds text.
    bool RxPaneShows(const QString& text);
    // The user chooses Wrap lines in a pane's own menu: a right click into the pane, then the
    // item by keyboard. Call it inside ASSERT_NO_FATAL_FAILURE.
    void ChooseWrapLines(CTermView& pane);
    // Messages recorded so far with this text.
    int BoxesWithText(const QString& text) const;
    // The window's state, for what a test checks or sets behind the window's back.
    CTerminalDlgAccess State() const { return CTerminalDlgAccess(*m_dlg); }

    PtyPair m_pty;
    std::unique_ptr<TempPortMap> m_map;
    std::unique_ptr<CTerminalDlg> m_dlg;
    std::unique_ptr<platform::MessageBoxRecorder> m_boxes;
};
