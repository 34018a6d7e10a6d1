#pragma once
// The serial port of the terminal on a POSIX tty.
//
// Receiving differs on purpose from a port that reads one byte at a time and hands each byte to
// the window with its own synchronous message: such a port stops reading whenever the window is
// busy (a paced transmission keeps it busy for seconds, a message box blocks it) and at high rates,
// and the driver then drops what arrives. Here the reader thread never waits for the window: it
// drains the port into a queue, and the receiver's thread takes the bytes out in blocks of at most
// 4096 (RxReceiver), one block per turn of its event loop. Every byte is
// delivered exactly once and in arrival order; bytes the receiver leaves come again first. In a
// flood the reader wakes the receiver's thread at most once a millisecond, and that thread then
// takes the gathered blocks one after the other without sleeping in between.
//
// When the device goes away (unplugged, the other side of a pseudo-terminal closed), found by the
// reader or by a write, the receiver hears of it once (OnLineLost), after the last received block.
//
// The device its number names decides how the port reaches it (PortTransport): a tty of this
// machine, or a port that a server such as ser2net serves over the network (a URL, raw TCP or
// RFC 2217). Reading, queueing, delivery and the write time limit are the same for all.
//
// A window opens a port with BeginOpen and gives line commands with a done callback: the waits
// for a network server (connecting, the telnet negotiation, each line command's answer) then run
// on threads of the port's own, and what became of them comes back through the event loop of the
// receiver's thread. Close ends all of it at once; nothing comes back after Close.

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "LineCommandQueue.h"
#include "LineControl.h"
#include "PortError.h"
#include "PortSettings.h"
#include "RxReceiver.h"
#include "platform/WorkerThread.h"

class QObject;
class PortTransport;
struct LinkEnd;

// The most bytes one delivery hands to the receiver.
constexpr int kRxBufferSize = 4096;

class CComPort {
public:
    // Above this many undelivered bytes the reader stops taking bytes from the driver until the
    // receiver has caught up (see CComPort.cpp).
    static constexpr size_t kQueueLimit = 4 * 1024 * 1024;

    CComPort();
    virtual ~CComPort();
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    // Opens "COM<settings.port>" of the port directory exclusively and applies the settings.
    // 1 = open and configured, 0 = failure (the object is then closed and can be opened again;
    // LastError says why). A port that another program holds is left exactly as it was.
    // A null receiver drops what arrives. Call on the receiver's thread, where deliveries run.
    int Open(RxReceiver* receiver, const PortSettings& settings);
    // Open without the wait for a network server: a tty is opened as Open does (1 or 0), a
    // network port returns kOpening and connects on a thread of its own; opened is called on this
    // thread through its event loop once that has ended (IsOpen says how, LastError why not).
    // Close meanwhile ends the attempt at once, and opened is not called then.
    static constexpr int kOpening = -1;
    int BeginOpen(RxReceiver* receiver, const PortSettings& settings, std::function<void()> opened);
    // BeginOpen for a device that has come back after its line was lost (PortReturn.h): device
    // is the path it has now, which may differ from the one the port directory gives its number,
    // and what the device sent since it came back is kept. Clearing the line's buffers belongs
    // to the user's Connect, not to a reopen that must show a device's boot messages.
    int BeginReopen(RxReceiver* receiver, const PortSettings& settings, const QString& device,
                    std::function<void()> opened);
    bool IsOpening() const { return m_opening != nullptr; }
    // Starts the reader.
    void StartReceiveThread();
    // Blocks until the driver has taken every byte or the time limit for count bytes at the
    // line's rate has run out. Returns the count written. A write that finds the device gone
    // makes the port hang up as the reader does.
    int Write(const uint8_t* data, int count);
    // Writes what the line takes within waitMs and returns that count (0 when nothing went).
    // A transmission under flow control goes out in such steps, with the window answering in
    // between, as long as the line holds it back.
    // refusedError is the errno of a write the device refused (the port stays open), else 0.
    int WriteFor(const uint8_t* data, int count, int waitMs, int& refusedError);
    // Ends the reader (at once, also while it waits) and closes the port. Bytes not yet delivered
    // are dropped, those the receiver left too; nothing is delivered after Close returns. Call on
    // the receiver's thread. The queue's storage (kQueueLimit and a read) stays with the object
    // for its next connection.
    void Close();
    // The line beside the bytes (LineControl.h), on the receiver's thread while open; a closed
    // port can do nothing and refuses. None of them closes the port when it fails.
    // These three wait for a network server's answer: not for a window's thread.
    LineAbilities Abilities() const;
    LineFault SetFlowControl(FlowControl choice);
    LineFault SetOutputLine(OutputLine line, bool raised);
    LineFault SetBreak(bool on);
    // The same without a wait: the command is given (a tty's at once, a network port's on the
    // port's line-command thread, in the order given) and done gets its outcome on the receiver's
    // thread through its event loop, never inside the call. A closed port does nothing; Close
    // drops the outcomes still to come.
    using LineDone = std::function<void(const LineFault& fault)>;
    void SetFlowControl(FlowControl choice, LineDone done);
    void SetOutputLine(OutputLine line, bool raised, LineDone done);
    void SetBreak(bool on, LineDone done);
    std::optional<ModemInputs> ReadInputs();
    // What holds the line back when a write makes no progress (RtsCts, XonXoff or None).
    FlowControl FlowControlInForce();

    // Appends the names "COMn" of the port directory; returns the list's count.
    int EnumeratePorts(QStringList& list);

    bool IsOpen() const { return m_transport != nullptr; }
    // Set when the other side hung up (a pseudo-terminal's master closed, a device unplugged).
    bool IsHungUp() const { return m_bHungUp.load(); }
    // Why the last Open failed, or, once OnLineLost has come, why the link ended.
    const PortError& LastError() const { return m_lastError; }
    const QString& DevicePath() const { return m_devicePath; }
    // Bytes received and not yet taken by the receiver.
    size_t PendingBytes();
    // On: every read's bytes are posted at once instead of gathering for up to a millisecond
    // after the last delivery. For a protocol that waits for each answer before it goes on
    // (XMODEM's ACK after every block), which would otherwise pay that wait once per block. Any
    // thread; it holds until it is turned off, across connections.
    void SetPromptDelivery(bool on) { m_bPromptDelivery = on; }
    int Port() const { return m_nPort; }

    // Whether the line settings of port number n are its server's (a tcp:// pin): Open leaves the
    // settings it is given to no device then, and the server's configuration runs the line.
    static bool ServerSetsLine(int port);
    // How long Write may take for count bytes: twice the line time plus a second of slack.
    static int WriteTimeLimitMs(int count, const PortSettings& settings);

private:
    // The reader thread's own state.
    struct Reader {
        std::chrono::steady_clock::time_point lastPost{};
        bool postDue = false;   // bytes are queued that no posted delivery will take
        bool watchPort = true;  // false once the port has hung up
        bool readOn = false;    // the last read brought bytes: read again before polling
        std::vector<uint8_t> received;
        std::vector<uint8_t> unconfirmed;  // a read's without a poll, until the line is seen up
    };
    enum class Wait { Stop, Nothing, PortReady };

    int Fail(PortError::Kind kind, int error);
    // Open's checks and the transport for the device; false (closed, LastError set) on failure.
    int StartOpening(const PortSettings& settings, std::function<void()> opened);
    // device: the one to open; empty for the one of the port's number in the port directory.
    bool PrepareOpen(RxReceiver* receiver, const PortSettings& settings, const QString& device);
    // The transport has opened: the port is open.
    int Opened();
    void FinishOpen();  // receiver's thread, once the opening thread has ended
    void RunLineCommand(std::function<LineFault(PortTransport&)> command, LineDone done);
    void ReceiveThreadProc();
    bool HasRoomToReadOn(const Reader& reader);
    void SettleUnconfirmed(Reader& reader);
    Wait WaitForPort(Reader& reader);
    void ReadPort(Reader& reader, bool afterPoll);
    void QueueReceived(Reader& reader, const std::vector<uint8_t>& bytes);
    // Reader: posts a delivery for the queued bytes unless one is posted; whether it did.
    bool PostQueued();
    // Any thread: the device is gone; the receiver hears of it after the bytes read before.
    void MarkHungUp(const LinkEnd& end);
    void DeliverBytes();
    // How one block's delivery ended: more bytes wait; the receiver took part of the block (the
    // rest comes on the next turn); it took none of it (it is asked again shortly); or this
    // turn's deliveries are over (the queue empty, the port closed).
    enum class Delivered { More, NextTurn, Held, Ended };
    Delivered DeliverBlock();
    void ReportLinkLost();
    void PostDelivery();
    // The queue's storage, under m_queueMutex.
    void ReserveQueue();

    platform::WorkerThread m_thread;
    std::atomic<int> m_bRunning{0};
    std::unique_ptr<PortTransport> m_transport;  // set while open
    int m_wakeFd = -1;  // eventfd that wakes the reader (Close, room in the queue)
    RxReceiver* m_pReceiver = nullptr;
    int m_nPort = 0;
    PortSettings m_settings{};
    QString m_devicePath;
    PortError m_lastError;
    std::atomic<bool> m_bHungUp{false};
    std::atomic<bool> m_bPromptDelivery{false};
    int m_nHangUpError = 0;  // errno of the hang-up (under m_queueMutex)
    PortError::Kind m_hangUpKind = PortError::Kind::LinkLost;  // how it is told (likewise)
    bool m_bLinkLostReported = false;  // OnLineLost called for this connection

    // Context object of the queued deliveries; it lives in the receiver's thread, and deleting it
    // in Close discards a delivery that is still queued.
    QObject* m_pNotifier = nullptr;
    bool m_bOpenedCall = false;  // inside FinishOpen's call of opened (receiver's thread)

    // A network port while it opens (BeginOpen): its transport, opened on m_openThread, which
    // reports into m_openError and m_bOpenSucceeded; m_cancelFd ends its waits.
    std::unique_ptr<PortTransport> m_opening;
    platform::WorkerThread m_openThread;
    PortError m_openError;
    bool m_bOpenSucceeded = false;
    int m_cancelFd = -1;
    std::function<void()> m_openedCall;
    LineCommandQueue m_lineCommands;

    std::mutex m_queueMutex;
    std::vector<uint8_t> m_queue;  // received, not yet delivered: bytes m_queueHead ... end
    size_t m_queueHead = 0;
    bool m_bDeliveryPosted = false;  // at most one delivery queued to the receiver's thread
    bool m_bReaderPaused = false;    // the reader stopped reading because the queue was full
    bool m_bDelivering = false;      // inside the receiver (receiver's thread only)
};
