#include "CWirelessUartDlg.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QThread>
#include <algorithm>

#include "ModuleSettings.h"
#include "WirelessMessages.h"
#include "platform/DataExchange.h"
#include "platform/FontSubstitutes.h"
#include "platform/MessageBox.h"
#include "platform/MessagePump.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsProblemBox.h"
#include "res/DialogTemplates.h"

using namespace platform;

namespace {

const char* const kNotConnected =
    QT_TRANSLATE_NOOP("CWirelessUartDlg", "Serial이 연결되지 않았습니다.");
//: The module sent no status answer in time.
const char* const kNoStatus = QT_TRANSLATE_NOOP("CWirelessUartDlg", "Status 응답이 없습니다.");
//: The module's status answer reports a failure; %1 is its status code in hexadecimal.
const char* const kFailed =
    QT_TRANSLATE_NOOP("CWirelessUartDlg", "수행에 실패하였습니다. [STATUS 0x%1]");
//: The module sent no information answer (the value read) in time.
const char* const kNoInformation =
    QT_TRANSLATE_NOOP("CWirelessUartDlg", "information 응답이 없습니다.");
const char* const kStartReadAll = QT_TRANSLATE_NOOP("CWirelessUartDlg", "Start READ-ALL");
const char* const kStopReadAll = QT_TRANSLATE_NOOP("CWirelessUartDlg", "Stop READ-ALL");
//: Label of a register row for a QT500 module: the wake-up period in seconds.
const char* const kWakeupPeriod = QT_TRANSLATE_NOOP("CWirelessUartDlg", "Wakeup Period(s)");
//: Label of the same register row for an NX500M module.
const char* const kSaveDsnInFlash = QT_TRANSLATE_NOOP("CWirelessUartDlg", "Save DSN in FLASH");
// The labels of the register rows are the window template's texts, translated there.
const char* const kTemplateContext = "DialogTemplate";

constexpr int kNX500M = 0;

// The frame that switches the module's status answers on: MODE 0x80 ("Status Return" alone),
// OPTION 0x00.
const uint8_t kStatusReturnOn[] = {REG_MODE_OPTION, 0x80, 0x00};

}  // namespace

CWirelessUartDlg::CWirelessUartDlg(ModuleLink& link)
    : Dialog(res::WirelessUartDialog(), nullptr), m_link(link) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_link.SetListener(this);
}

CWirelessUartDlg::~CWirelessUartDlg() {
    // Deleted without having been closed (its owner going first): the link must not keep it.
    StopListening();
}

void CWirelessUartDlg::StopListening() {
    // Once only: by the time a closed window is deleted, its successor may be listening.
    if (m_bListening) {
        m_bListening = false;
        m_link.SetListener(nullptr);
    }
}

// --- the module protocol ---------------------------------------------------------------------

void CWirelessUartDlg::SetProtocolState(int state) {
    m_protocol.SetState(state);
}

void CWirelessUartDlg::OnCommRxData(uint8_t byte) {
    m_protocol.TakeByte(byte);
    emit ByteReceived(byte);
}

void CWirelessUartDlg::OnLinkTransmitted() {
    // Every transmission counts, the user's own too: the module answers whatever reaches it.
    SetProtocolState(STATE_SENT);
}

ModuleLink::Listener::Answer CWirelessUartDlg::OnLinkByte(uint8_t byte) {
    const bool waiting = IsWaitingState(ProtocolState());
    OnCommRxData(byte);
    return waiting && !IsWaitingState(ProtocolState()) ? Answer::Complete : Answer::Taking;
}

bool CWirelessUartDlg::IsSecretByteNext() const {
    return m_bWritingAll && m_protocol.IsInsideKeyAnswer();
}

ModuleLink::SecretBytes CWirelessUartDlg::SecretOfFrame() const {
    // Write All is the one feature that sends the key without the user typing it in front of
    // the panes: its key frame is shown and logged without the key and the checksum over it.
    if (m_bWritingAll && m_protocol.Frame()[0] == REG_SECURITY_KEY) {
        return {1, kKeyLength + 1};
    }
    return {};
}

bool CWirelessUartDlg::SendCommandFrame(int bWaitStatus, int nLength, const uint8_t* pBytes) {
    m_protocol.ClearBuffers();
    if (!m_link.IsLinkUp()) {
        ShowNotConnected();
        return false;
    }
    m_protocol.PrepareFrame(pBytes, nLength);
    SetProtocolState(STATE_SENDING);
    // The status limit counts from before the hand-over: the transmission is part of it.
    const std::time_t start = m_clock();
    m_link.SendFrame({m_protocol.Frame(), static_cast<size_t>(m_protocol.FrameLength())},
                     SecretOfFrame());
    // Only a transmission that wrote every byte reports STATE_SENT; anything else has failed
    // without a word of its own.
    const bool result = ProtocolState() == STATE_SENT && AwaitAnswers(bWaitStatus, start);
    SetProtocolState(STATE_IDLE);
    return result;
}

bool CWirelessUartDlg::AwaitAnswers(int bWaitStatus, std::time_t start) {
    if (bWaitStatus) {
        SetProtocolState(STATE_WAIT_STATUS);
        WaitForState(STATE_STATUS_RECEIVED, start, m_protocol.StatusTimeLimit());
        if (ProtocolState() != STATE_STATUS_RECEIVED) {
            ShowError(tr(kNoStatus), tr("Error"));
            return false;
        }
        const uint8_t status = m_protocol.Answer()[1];
        if (status != 0) {
            ShowError(tr(kFailed).arg(QString::asprintf("%02X", status)), tr("Error"));
            return false;
        }
    }
    if (m_protocol.IsReadRequest()) {
        const std::time_t infoStart = m_clock();
        SetProtocolState(STATE_WAIT_INFO);
        WaitForState(STATE_INFO_RECEIVED, infoStart, kInfoTimeLimit);
        if (ProtocolState() != STATE_INFO_RECEIVED) {
            ShowError(tr(kNoInformation), tr("Error"));
            return false;
        }
    }
    return true;
}

void CWirelessUartDlg::WaitForState(int target, std::time_t start, int limit) {
    // One pass at a time, so that the state is looked at between two received blocks: the main
    // window hands back the rest of a block once an answer is complete, and it must reach the
    // protocol only after the next wait has begun.
    while (ProtocolState() != target && !IsDestroyed()) {
        if (m_clock() - start >= limit) {
            return;
        }
        PumpPendingOnce();
        QThread::msleep(1);
    }
}

void CWirelessUartDlg::ShowError(const QString& text, const QString& caption) {
    if (m_bCollectFailure) {
        if (m_failure.isEmpty()) {
            m_failure = text;
        }
        return;
    }
    MessageBox(this, text, caption, MB_OK | MB_ICONERROR);
}

void CWirelessUartDlg::ShowNotConnected() {
    ShowError(tr(kNotConnected), tr("Warning"));
}

void CWirelessUartDlg::ShowSettingsWarning(const QString& text) {
    MessageBox(this, text, tr("Warning"), MB_OK | MB_ICONEXCLAMATION);
}

QString CWirelessUartDlg::InitialSecurityKey() {
    const ModuleSettings settings = ModuleSettings::Load();
    if (!settings.FileProblem().isEmpty()) {
        ReportSettingsProblemOnce(this, settings.File());
        return ModuleSettings::DefaultSecurityKeyText();
    }
    if (!settings.SecurityKeyIsWellFormed()) {
        // Cutting a malformed key down to its good pairs would start the field with a key nobody
        // chose.
        ShowSettingsWarning(
            tr("The security key in %1 ([wireless] default_security_key) is not %2 hexadecimal "
               "byte pairs; the key field starts with the build's default key.")
                .arg(settings.File().Path())
                .arg(ModuleSettings::kSecurityKeyLength));
        return ModuleSettings::DefaultSecurityKeyText();
    }
    return settings.SecurityKeyText();
}

// --- creation --------------------------------------------------------------------------------

void CWirelessUartDlg::DoDataExchange(DataExchange& dx) {
    DDX_Control(dx, IDC_BUSY_INDICATOR, m_busyIndicator);
    DDX_Control(dx, IDC_WAIT_STATUS, m_waitModeCombo);
    DDX_Control(dx, IDC_DEVICE_TYPE, m_deviceTypeCombo);
    size_t writeField = 0;
    size_t readField = 0;
    for (const RegisterRow& row : kRegisterRows) {
        for (int id : row.writeFields) {
            if (id != 0) {
                DDX_Control(dx, id, m_writeFields[writeField++]);
            }
        }
        for (int id : row.readFields) {
            if (id != 0) {
                DDX_Control(dx, id, m_readFields[readField++]);
            }
        }
    }
    // The flag and the label first: a bit edit that holds no number stops the exchange.
    DDX_Check(dx, IDC_READ_ALL, m_bReadAll);
    DDX_Text(dx, IDC_WAKEUP_LABEL, m_strWakeupLabel);
    for (size_t k = 0; k < kModeOptionBitRows.size(); ++k) {
        DDX_Text(dx, kModeOptionBitRows[k].edit, m_nBits[k]);
    }
}

bool CWirelessUartDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    SetReady(true);
    const QString defaultKey = InitialSecurityKey();
    size_t writeField = 0;
    for (const RegisterRow& row : kRegisterRows) {
        for (size_t i = 0; i < row.writeFields.size(); ++i) {
            if (row.writeFields[i] == 0) {
                continue;
            }
            CHexFieldEdit& field = m_writeFields[writeField++];
            field.Configure({.formatted = true,
                             .hexMode = true,
                             .byteCount = row.fieldBytes,
                             .useSeparator = true,
                             .separator = u' '});
            const char* initial = row.initialTexts[i];
            field.SetFieldText(initial ? QString::fromLatin1(initial) : defaultKey, -1);
        }
    }
    m_waitModeCombo.setCurrentIndex(0);
    m_deviceTypeCombo.setCurrentIndex(1);
    for (QComboBox* combo : {&m_waitModeCombo, &m_deviceTypeCombo}) {
        FitTextToWidth(combo, combo->width());
    }
    for (int id : {IDC_SECURITY_KEY_EDIT, IDC_SECURITY_KEY_SHOW}) {
        FitKeyField(*Item<QLineEdit>(id));
    }
    OnSelchangeDeviceType();
    m_busyIndicator.setAccessibleName(tr("Busy indicator"));
    m_waitModeCombo.setAccessibleName(tr("Wait for status answers"));
    m_deviceTypeCombo.setAccessibleName(tr("Device type"));
    ConnectHandlers();
    FollowFieldOrigins();
    return true;
}

void CWirelessUartDlg::ConnectHandlers() {
    OnClicked(IDC_ENABLE_READ_WRITE, [this] { OnEnableReadWrite(); });
    OnClicked(IDC_ENABLE_STATUS_RETURN, [this] { OnEnableStatusReturn(); });
    OnClicked(IDC_READ_ALL, [this] { OnReadAll(); });
    connect(&m_deviceTypeCombo, &QComboBox::activated, this, [this] { OnSelchangeDeviceType(); });
    for (const RegisterRow& row : kRegisterRows) {
        const int write = row.writeButton;
        OnClicked(write, [this, write] { OnWrite(write); });
        if (const int read = row.readButton) {
            OnClicked(read, [this, read] { OnRead(read); });
        }
    }
}

LRESULT CWirelessUartDlg::WindowProc(unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_UPDATE_DATA:
            return UpdateData(lParam != 0);
        default:
            return Dialog::WindowProc(message, wParam, lParam);
    }
}

void CWirelessUartDlg::FitKeyField(QLineEdit& field) {
    // A key is read as a whole: all 16 pairs stay in sight rather than scroll half out.
    const QString widest = QStringLiteral("DD ").repeated(kKeyLength);
    const int room = field.width() - 8;
    QFont font = field.font();
    while (QFontMetrics(font).horizontalAdvance(widest) > room && font.pointSizeF() > 6.5) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    field.setFont(font);
}

// --- busy and ready --------------------------------------------------------------------------

void CWirelessUartDlg::SetReady(bool ready) {
    // The whole window is disabled while a command runs, so no second one can start; the focus
    // comes back to where it was, so that a keyboard user can go on from the button pressed.
    if (!ready && !m_bBusy) {
        m_focusBeforeBusy = focusWidget();
    }
    m_bBusy = !ready;
    setEnabled(ready);
    if (ready && m_focusBeforeBusy) {
        m_focusBeforeBusy->setFocus(Qt::OtherFocusReason);
    }
    // Loading a picture ends the animation of the one before.
    if (m_busyIndicator.LoadGif(ready ? IDR_GIF_READY : IDR_GIF_BUSY, "GIF")) {
        m_busyIndicator.Start();
    }
}

// --- handlers --------------------------------------------------------------------------------

void CWirelessUartDlg::OnEnableReadWrite() {
    SetReady(false);
    SetProtocolState(STATE_SENDING);
    if (!m_link.IsLinkUp()) {
        ShowNotConnected();
    } else {
        SendEnableCode();
    }
    SetReady(true);
}

void CWirelessUartDlg::SendEnableCode() {
    const ModuleSettings settings = ModuleSettings::Load();
    if (!settings.FileProblem().isEmpty()) {
        // The user's code is in a file that cannot be read: the build's default is not theirs,
        // and nothing goes out. A file told about already (when the program started, or the
        // window opened) is not told again at each press.
        if (MarkSettingsProblemReported(settings.File())) {
            ShowSettingsWarning(tr("The settings file %1 %2, so the enable code in it cannot be "
                                   "read; nothing was sent.")
                                    .arg(settings.File().Path(), settings.FileProblem()));
        }
    } else if (const auto code = settings.EnableCode()) {
        // The code goes out as it is: no checksum, no answer.
        m_link.SendFrame({reinterpret_cast<const uint8_t*>(code->constData()),
                          static_cast<size_t>(code->size())},
                         {});
    } else {
        // A code of the wrong length would leave the module locked and the user guessing.
        //: %1 is the settings file's path, %2 the number of byte pairs the code has.
        ShowSettingsWarning(tr("The enable code in %1 ([wireless] enable_code) is not %2 "
                               "hexadecimal byte pairs; nothing was sent.")
                                .arg(settings.File().Path())
                                .arg(ModuleSettings::kEnableCodeLength));
    }
    SetProtocolState(STATE_IDLE);
}

void CWirelessUartDlg::OnEnableStatusReturn() {
    if (!UpdateData(true)) {
        return;
    }
    SetReady(false);
    SendCommandFrame(WaitMode(), kFrameLength, kStatusReturnOn);
    SetReady(true);
}

void CWirelessUartDlg::OnReadAll() {
    auto* button = Item<QAbstractButton>(IDC_READ_ALL);
    if (!UpdateData(true)) {
        button->setChecked(false);
        return;
    }
    if (!m_bReadAll) {
        button->setText(tr(kStartReadAll));
        return;
    }
    RunReadAll();
}

const RegisterRow* CWirelessUartDlg::RunReadAll() {
    auto* button = Item<QAbstractButton>(IDC_READ_ALL);
    // Each READ takes the flag from the button: it stays pressed while the rows are read.
    button->setChecked(true);
    m_bReadAll = 1;
    SetReady(false);
    for (const RegisterRow& row : kRegisterRows) {
        EmptyReadFields(row);
    }
    button->setText(tr(kStopReadAll));
    const RegisterRow* failed = nullptr;
    for (const RegisterRow& row : kRegisterRows) {
        if (row.readButton == 0 || IsAbsentRow(row)) {
            continue;
        }
        // A Write All and Verify's Stop ends its read-back too.
        if (IsDestroyed() || (m_bWritingAll && m_bStopWriteAll)) {
            break;
        }
        if (!OnRead(row.readButton)) {
            failed = &row;
            break;
        }
    }
    SetReady(true);
    m_bReadAll = 0;
    button->setText(tr(kStartReadAll));
    UpdateData(false);
    return failed;
}

bool CWirelessUartDlg::IsAbsentRow(const RegisterRow& row) const {
    // The NX500M has no active time.
    return m_deviceTypeCombo.currentIndex() == kNX500M && row.code == REG_ACTIVE_TIME;
}

void CWirelessUartDlg::OnSelchangeDeviceType() {
    m_strWakeupLabel =
        tr(m_deviceTypeCombo.currentIndex() != kNX500M ? kWakeupPeriod : kSaveDsnInFlash);
    SetDlgItemText(IDC_WAKEUP_LABEL, m_strWakeupLabel);
    NameFieldsForScreenReaders();
}

void CWirelessUartDlg::OnWrite(int id) {
    const RegisterRow* row = FindRowByWriteButton(id);
    if (!row || !UpdateData(true)) {
        return;
    }
    SetReady(false);
    EmptyReadFields(*row);
    std::vector<uint8_t> frame;
    if (TakeWriteFrame(*row, frame)) {
        // A WRITE leaves its read field empty whatever the outcome: the value is known only by
        // reading it back.
        SendCommandFrame(WaitMode(), static_cast<int>(frame.size()) + 1, frame.data());
    }
    SetReady(true);
}

bool CWirelessUartDlg::OnRead(int id) {
    const RegisterRow* row = FindRowByReadButton(id);
    if (!row || !UpdateData(true)) {
        return false;
    }
    if (!m_bReadAll) {
        SetReady(false);
    }
    const int waitMode = WaitMode();
    EmptyReadFields(*row);
    const uint8_t request[] = {CMD_READ, row->code, 0x00};
    const bool result = SendCommandFrame(waitMode, kFrameLength, request);
    if (result) {
        FillReadFields(*row);
    }
    if (!m_bReadAll) {
        SetReady(true);
    }
    return result;
}

void CWirelessUartDlg::keyPressEvent(QKeyEvent* event) {
    // The window has no OK of its own: Enter that no control took (a focused button takes it
    // and presses itself) must not press some other button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    Dialog::keyPressEvent(event);
}

void CWirelessUartDlg::OnCancel() {
    // The window is disabled while a command waits; its close box is too.
    if (!m_bBusy) {
        DestroyWindow();
    }
}

void CWirelessUartDlg::PostNcDestroy() {
    // The link forgets the window at once: a new one can open while this one awaits deletion.
    StopListening();
    deleteLater();
}

// --- rows ------------------------------------------------------------------------------------

QString CWirelessUartDlg::FieldLabel(const RegisterRow& row, int i) const {
    const char* label = row.labels[static_cast<size_t>(i)];
    return label ? QCoreApplication::translate(kTemplateContext, label) : m_strWakeupLabel;
}

void CWirelessUartDlg::NameFieldsForScreenReaders() {
    // Every field and button says which row it belongs to: the labels beside them are plain
    // texts that a screen reader does not tie to the field.
    for (const RegisterRow& row : kRegisterRows) {
        for (size_t i = 0; i < row.writeFields.size(); ++i) {
            if (row.writeFields[i] != 0) {
                GetDlgItem(row.writeFields[i])
                    ->setAccessibleName(tr("%1 write").arg(FieldLabel(row, int(i))));
            }
            if (row.readFields[i] != 0) {
                GetDlgItem(row.readFields[i])
                    ->setAccessibleName(tr("%1 read").arg(FieldLabel(row, int(i))));
            }
        }
        QString rowName = FieldLabel(row, 0);
        if (row.layout == ValueLayout::TwoSettings) {
            //: Two settings of one register row, such as "DSN-Filter and AckReq".
            rowName = tr("%1 and %2").arg(rowName, FieldLabel(row, 1));
        }
        //: What a screen reader says for a row's WRITE button; %1 is the row's label.
        GetDlgItem(row.writeButton)->setAccessibleName(tr("WRITE %1").arg(rowName));
        if (row.readButton != 0) {
            //: What a screen reader says for a row's READ button; %1 is the row's label.
            GetDlgItem(row.readButton)->setAccessibleName(tr("READ %1").arg(rowName));
        }
    }
    for (size_t k = 0; k < kModeOptionBitRows.size(); ++k) {
        const ModeOptionBit& bit = kModeOptionBitRows[k];
        QString label = QCoreApplication::translate(kTemplateContext, bit.label);
        // Five OPTION bits share "OPTION : reserved": only the bit tells them apart.
        if (std::count_if(kModeOptionBitRows.begin(), kModeOptionBitRows.end(),
                          [&bit](const ModeOptionBit& other) {
                              return qstrcmp(other.label, bit.label) == 0;
                          }) > 1) {
            //: A screen reader's name for one of several MODE/OPTION bits of the same label;
            //: %1 is the label ("OPTION : reserved"), %2 the bit number in its byte (0-7).
            label = tr("%1 (bit %2)").arg(label).arg(k % 8);
        }
        GetDlgItem(bit.edit)->setAccessibleName(tr("%1 write").arg(label));
        GetDlgItem(bit.field)->setAccessibleName(tr("%1 read").arg(label));
    }
}

void CWirelessUartDlg::EmptyReadFields(const RegisterRow& row) {
    for (int id : ReadFieldsOf(row)) {
        SetDlgItemText(id, QString());
    }
}

bool CWirelessUartDlg::TakeWriteFrame(const RegisterRow& row, std::vector<uint8_t>& frame) {
    if (row.layout == ValueLayout::ModeOption) {
        frame = BuildModeOptionFrame(m_nBits);
        // Each edit shows the bit that went out: "7" was sent as 1, "2" as 0.
        for (size_t k = 0; k < kModeOptionBitRows.size(); ++k) {
            m_nBits[k] &= 1;
            SetDlgItemText(kModeOptionBitRows[k].edit, SentBitText(m_nBits[k]));
        }
        return true;
    }
    std::array<QByteArray, 2> bytes;
    for (size_t i = 0; i < row.writeFields.size(); ++i) {
        if (auto* field = Item<CHexFieldEdit>(row.writeFields[i])) {
            bytes[i] = field->GetBytes(true);
        }
    }
    const WriteFrame write = BuildWriteFrame(row, bytes);
    if (write.shortField != 0) {
        // A register must never get a byte the user did not enter.
        const QString text = ShortFieldText(row, write);
        if (m_bCollectFailure) {
            ShowError(text, tr("Warning"));
        } else {
            MessageBox(this, text, tr("Warning"), MB_OK | MB_ICONEXCLAMATION);
        }
        if (QWidget* field = GetDlgItem(write.shortField)) {
            m_focusBeforeBusy = field;
        }
        return false;
    }
    frame = write.bytes;
    return true;
}

QString CWirelessUartDlg::ShortFieldText(const RegisterRow& row, const WriteFrame& write) const {
    const int i = write.shortField == row.writeFields[0] ? 0 : 1;
    //: %1 is the label of the register row whose field is too short, %n the number of byte
    //: pairs the field takes.
    return tr("%1 needs %n hexadecimal byte pair(s); nothing was written.", nullptr,
              write.pairsNeeded)
        .arg(FieldLabel(row, i));
}

void CWirelessUartDlg::FollowFieldOrigins() {
    // Any change the window does not make itself is the user's: typed, pasted, undone, or set
    // by a screen reader. The window's own changes of a field (a profile loaded, a sent bit
    // shown as 0 or 1, odd digits completed) either tell the origin afterwards or leave the
    // text of a field that is the user's already.
    for (const RegisterRow& row : kRegisterRows) {
        for (int id : WriteFieldsOf(row)) {
            connect(Item<QLineEdit>(id), &QLineEdit::textChanged, this,
                    [this, id](const QString& text) {
                        m_origins.Set(id, text.trimmed().isEmpty()
                                              ? WriteFieldOrigins::Origin::Default
                                              : WriteFieldOrigins::Origin::Typed);
                    });
        }
    }
}

void CWirelessUartDlg::FillReadFields(const RegisterRow& row) {
    const std::vector<int> fields = ReadFieldsOf(row);
    const std::vector<QString> texts = ReadFieldTexts(row, m_protocol.Answer());
    for (size_t i = 0; i < fields.size() && i < texts.size(); ++i) {
        SetDlgItemText(fields[i], texts[i]);
    }
}
