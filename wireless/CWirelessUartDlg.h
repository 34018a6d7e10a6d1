#pragma once
// The Wireless UART window: reads and writes the registers of the wireless module on the serial
// port, one row per register (RegisterMap), through the module protocol (ModuleProtocol).
//
// Modeless, at most one at a time; it deletes itself when closed. Everything it exchanges with
// the module goes through its ModuleLink (the main window's), which it listens to while it is open:
// frames leave through SendFrame, every transmission written whole sets STATE_SENT, and answers
// come byte by byte through OnLinkByte. A command waits for its answers in a loop that keeps the
// program responsive: one pass over the pending events, then 1 ms of sleep. A byte after which the
// protocol has left a waiting state ends the link's block, so the rest of the block reaches the
// protocol only after the loop has moved on (a status answer and the information answer behind
// it, in one block).
//
// Time limits count whole seconds of the calendar clock, as the module's documentation gives
// them: 2 s ends between 1 and 2 s after the start. Tests give the window a clock of their own.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>

#include "ModuleLink.h"
#include "ModuleProfile.h"
#include "ModuleProtocol.h"
#include "RegisterMap.h"
#include "WriteFieldOrigins.h"
#include "controls/CGifAnimator.h"
#include "controls/CHexFieldEdit.h"
#include "platform/Dialog.h"

class CWirelessUartDlg : public platform::Dialog, public ModuleLink::Listener {
    Q_OBJECT
public:
    // The calendar clock in whole seconds.
    using Clock = std::function<std::time_t()>;

    // Listens to link from here until it closes; the link outlives it.
    explicit CWirelessUartDlg(ModuleLink& link);
    ~CWirelessUartDlg() override;

    // The module protocol.
    bool SendCommandFrame(int bWaitStatus, int nLength, const uint8_t* pBytes);
    void SetProtocolState(int state);
    int ProtocolState() const { return m_protocol.State(); }
    void OnCommRxData(uint8_t byte);
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // What the link tells its listener.
    void OnLinkTransmitted() override;
    Answer OnLinkByte(uint8_t byte) override;
    // During Write All (and its read-back) the key's bytes, sent or answered, are secret.
    bool IsSecretByteNext() const override;

    // Handlers, in the order of the message map.
    void OnEnableReadWrite();
    void OnEnableStatusReturn();
    void OnReadAll();
    void OnSelchangeDeviceType();
    void OnWrite(int id);
    bool OnRead(int id);

    // The window shows busy (disabled, animation) or ready (enabled, still picture).
    bool IsBusy() const { return m_bBusy; }

    // Module profiles (CWirelessUartDlgProfile.cpp). The values the read fields hold, the key
    // only when asked for; a register whose fields are empty is left out.
    ModuleProfile ProfileOfReadFields(bool includeKey) const;
    // Fills the write fields, the bit edits and the device type; sends nothing. Returns the
    // names of the registers the profile lacks, whose fields keep what they hold.
    QStringList LoadProfile(const ModuleProfile& profile);
    // Where each write field's value came from (WriteFieldOrigins).
    const WriteFieldOrigins& FieldOrigins() const { return m_origins; }
    // Refused at once while the link is down or no field holds a value of the user's. Asks
    // (naming the registers it writes and those it leaves, FLASH Save as a tick), then writes
    // those registers as their WRITE buttons do, and with verify reads them all back and
    // compares. One box tells the outcome.
    void OnWriteAll(bool verify);
    // Ends a running Write All after the command that runs.
    void StopWriteAll() { m_bStopWriteAll = true; }
    bool IsWritingAll() const { return m_bWritingAll; }

signals:
    // Every byte the main window hands on, as it arrives.
    void ByteReceived(uint8_t byte);
    // A Write All has started or ended.
    void WritingAllChanged(bool running);

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    LRESULT WindowProc(unsigned message, WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void PostNcDestroy() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StopListening();
    // The secret bytes of the prepared frame.
    ModuleLink::SecretBytes SecretOfFrame() const;
    void ConnectHandlers();
    void SetReady(bool ready);
    void WaitForState(int target, std::time_t start, int limit);
    bool AwaitAnswers(int bWaitStatus, std::time_t start);
    void ShowError(const QString& text, const QString& caption);
    // The design's box of a command while the link is down.
    void ShowNotConnected();
    // The settings file's own boxes: caption "Warning" and the warning icon.
    void ShowSettingsWarning(const QString& text);
    // The key the key field starts with: the file's, or the build's when the file's is not well
    // formed (told in a box).
    QString InitialSecurityKey();
    void SendEnableCode();
    // The label of a row's field i, as the window shows it.
    QString FieldLabel(const RegisterRow& row, int i) const;
    void NameFieldsForScreenReaders();
    static void FitKeyField(QLineEdit& field);
    void EmptyReadFields(const RegisterRow& row);
    bool TakeWriteFrame(const RegisterRow& row, std::vector<uint8_t>& frame);
    // The box of a WRITE whose field holds too few digit pairs.
    QString ShortFieldText(const RegisterRow& row, const WriteFrame& write) const;
    // Tracks the origin of each write field and bit edit as the user changes it.
    void FollowFieldOrigins();
    void FillReadFields(const RegisterRow& row);
    int WaitMode() const { return m_waitModeCombo.currentIndex(); }
    // The row whose READ failed, null when every row was read or the reading was stopped.
    const RegisterRow* RunReadAll();
    bool IsAbsentRow(const RegisterRow& row) const;
    QStringList ReadFieldTextsOf(const RegisterRow& row) const;
    // Write All's steps; each returns false at the first failure, whose reason m_failure holds.
    using SentRows = std::vector<std::pair<const RegisterRow*, QStringList>>;
    bool WriteRows(const WriteAllPlan& plan, bool flashSave, SentRows& sent);
    QString CompareReadBack(const SentRows& sent);
    // Every field of the plan holds whole digit pairs; otherwise the WRITE's box, nothing sent.
    bool HasWholeValues(const WriteAllPlan& plan);
    bool ConfirmWriteAll(bool verify, const WriteAllPlan& plan, bool& flashSave);
    // What the plan leaves as it is on the module, a sentence for the key apart.
    static QStringList SkippedText(const WriteAllPlan& plan);
    QString WriteAllOutcome(bool verify, bool awaited, const WriteAllPlan& plan,
                            const SentRows& sent) const;

    ModuleLink& m_link;
    bool m_bListening = true;
    ModuleProtocol m_protocol;
    CGifAnimator m_busyIndicator;
    QComboBox m_waitModeCombo;    // 0 "No Wating Status", 1 "Waiting Status"
    QComboBox m_deviceTypeCombo;  // 0 NX500M, 1 QT500
    std::array<int, kModeOptionBits> m_nBits{};
    int m_bReadAll = 0;
    QString m_strWakeupLabel;
    std::array<CHexFieldEdit, kWriteFieldCount> m_writeFields;  // in the order of kRegisterRows
    std::array<QLineEdit, kReadFieldCount> m_readFields;
    Clock m_clock = [] { return std::time(nullptr); };
    bool m_bBusy = false;
    bool m_bWritingAll = false;
    bool m_bStopWriteAll = false;
    // While set, failures are kept here (the first one) instead of shown one box each.
    bool m_bCollectFailure = false;
    QString m_failure;
    QPointer<QWidget> m_focusBeforeBusy;
    WriteFieldOrigins m_origins;
};
