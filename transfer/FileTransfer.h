#pragma once
// File transfer of the main window: File > Send File... (raw, or XMODEM, XMODEM-1K, YMODEM,
// ZMODEM through sz) and File > Receive File... (XMODEM into a file, YMODEM and ZMODEM into a
// folder, through rz), one at a time, with a progress window that offers Cancel. A ZMODEM start
// request arriving while nothing runs offers to receive.
//
// The window owns it and gives it the line (TransferLine) and every received block (the
// TransferRxTap it is); it says what became of each transfer in one line in the TX pane and the
// log, and in one box when it failed. Everything runs on the window's thread; the file is read by
// a worker, the protocols run in a child, and nothing waits for either.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "LrzszChild.h"
#include "RawFileSender.h"
#include "TransferLine.h"
#include "TransferProgressDlg.h"
#include "TransferRxTap.h"
#include "ZmodemStartDetector.h"

class QWidget;

class FileTransfer : public QObject, public TransferRxTap {
    Q_OBJECT
public:
    // How a file is sent: as it is, or by a protocol.
    enum class Method { Raw, Xmodem, Xmodem1k, Ymodem, Zmodem };

    FileTransfer(TransferLine& line, QWidget* window);
    ~FileTransfer() override;

    // The menu's items: ask what and where, then begin.
    void OnSendFile();
    void OnReceiveFile();

    // Begin without asking; false: nothing began (a box said why).
    bool SendFile(Method method, const QString& path);
    // Receive by XMODEM into the file target, or by YMODEM / ZMODEM into the folder target.
    bool ReceiveFile(LrzszChild::Protocol protocol, const QString& target);
    void Cancel();
    bool IsRunning() const { return m_pRaw || m_pChild; }
    TransferProgressDlg* ProgressWindow() const { return m_pProgress; }
    LrzszChild::Options& ChildOptions() { return m_childOptions; }
    // The protocol child's process id while one runs, else -1.
    int ChildProcessId() const { return m_pChild ? m_pChild->ProcessId() : -1; }

    bool TakeRx(const uint8_t* bytes, int count, std::vector<uint8_t>& shown) override;

    // [transfer] zmodem_autostart of the settings file; on unless it says false.
    static bool AutoStartEnabled();

signals:
    // A transfer has ended and said so.
    void Ended();

private:
    // Whether the progress window is due for new figures.
    bool ProgressDue();
    void ShowRawProgress();
    void RawFinished();
    void ShowChildProgress();
    void ChildFinished();
    void OfferAutoStart();
    bool StartChild(LrzszChild::Direction direction, LrzszChild::Protocol protocol,
                    const QString& target);
    bool LrzszThere();
    void OpenProgress(const QString& title);
    void CloseProgress();
    void Fail(const QString& text);
    QString AskFolder(const QString& title);

    TransferLine& m_line;
    QWidget* m_pWindow;
    std::unique_ptr<RawFileSender> m_pRaw;
    std::unique_ptr<LrzszChild> m_pChild;
    QPointer<TransferProgressDlg> m_pProgress;
    LrzszChild::Options m_childOptions;
    ZmodemStartDetector m_detector;
    bool m_bOfferPending = false;
    QElapsedTimer m_sinceShown;                   // since the figures were last shown
    FlowControl m_shownHeld = FlowControl::None;  // the hold the window shows
    const bool m_bAutoStart;  // read once: the receive path never reads the settings file
};
