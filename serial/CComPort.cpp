#include "CComPort.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "LineSettings.h"
#include "NetworkAddress.h"
#include "PortDirectory.h"
#include "PortTransport.h"
#include "Rfc2217Transport.h"
#include "TcpTransport.h"
#include "TtyTransport.h"

namespace {

// The hand-off area of a delivery: filled on the receiver's thread right before each
// RxReceiver::OnRxData, which reads bytes 0 ... count-1 and must not keep a pointer into it.
// Only this file sees it; receivers get the bytes as the argument.
uint8_t g_rxBuffer[kRxBufferSize];

// The queue's cap (kQueueLimit): the window shows 40 MiB/s and more and goes on taking blocks
// inside modal boxes, so only a window that is stuck gets this far behind - seconds of the
// fastest UART, minutes of the usual rates - and the driver's own flow control takes over then.
// Bounded this tight, a flood from a pseudo-terminal or a USB CDC device (both flow-controlled)
// costs the program a few megabytes, not the whole burst.
constexpr size_t kQueueResume = CComPort::kQueueLimit / 2;
// What a network port keeps while it opens goes into the queue: no more than the queue takes.
static_assert(PortTransport::kEarlyDataLimit == CComPort::kQueueLimit);
// The queue's storage: the cap and the one read that may go past it.
constexpr size_t kQueueStorage = CComPort::kQueueLimit + PortTransport::kReadChunk;

// Every delivery the reader posts wakes the receiver's thread for one turn of its event loop,
// which costs that thread about as much as showing a block of hex. In a flood the reader posts
// at most once per kWakeInterval and lets the bytes of the interval gather meanwhile (the
// receiver's thread then takes them block after block without going to sleep in between); bytes
// after a quiet interval, a typed key's echo, are posted at once. kWakeBytes gathered are posted
// at once too, so that a fast line never waits for the clock.
constexpr auto kWakeInterval = std::chrono::milliseconds(1);
// A receiver that takes nothing of a block waits for something that takes time (a log's writer
// catching up with the disk): it is asked again after this, not on the next turn of the event
// loop, which would keep its thread busy doing nothing.
constexpr int kHeldRetryMs = 2;
constexpr size_t kWakeBytes = 16 * kRxBufferSize;
// How long one turn of the receiver's event loop may take blocks one after the other: half a
// frame, so that input and the panes' frames still come several times a frame.
constexpr auto kTurnBudget = std::chrono::milliseconds(8);

// A URL names a network port; anything else is a device path.
std::unique_ptr<PortTransport> MakeTransport(const QString& device) {
    if (!IsUrlTarget(device)) {
        return std::make_unique<TtyTransport>();
    }
    const std::optional<NetworkAddress> address = ParseNetworkAddress(device);
    if (!address) {
        return nullptr;
    }
    if (address->scheme == NetworkAddress::Scheme::Rfc2217) {
        return std::make_unique<Rfc2217Transport>(*address);
    }
    return std::make_unique<TcpTransport>(*address);
}

void Wake(int eventFd) {
    const uint64_t one = 1;
    while (::write(eventFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

}  // namespace

CComPort::CComPort() = default;

CComPort::~CComPort() {
    Close();
}

int CComPort::Open(RxReceiver* receiver, const PortSettings& settings) {
    if (!PrepareOpen(receiver, settings, QString())) {
        return 0;
    }
    if (!m_transport->Open(m_lastError.device, settings, m_lastError)) {
        Close();
        return 0;
    }
    return Opened();
}

int CComPort::BeginOpen(RxReceiver* receiver, const PortSettings& settings,
                        std::function<void()> opened) {
    if (!PrepareOpen(receiver, settings, QString())) {
        return 0;
    }
    return StartOpening(settings, std::move(opened));
}

int CComPort::BeginReopen(RxReceiver* receiver, const PortSettings& settings, const QString& device,
                          std::function<void()> opened) {
    if (!PrepareOpen(receiver, settings, device)) {
        return 0;
    }
    m_transport->KeepReceivedOnOpen();
    return StartOpening(settings, std::move(opened));
}

int CComPort::StartOpening(const PortSettings& settings, std::function<void()> opened) {
    if (!m_transport->OpensOverNetwork()) {
        if (!m_transport->Open(m_lastError.device, settings, m_lastError)) {
            Close();
            return 0;
        }
        return Opened();
    }
    m_cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_cancelFd < 0) {
        return Fail(PortError::Kind::Other, errno);
    }
    // The transport is the opening thread's until it has ended; the port counts as closed
    // meanwhile (IsOpen), so nothing else reaches it.
    m_opening = std::move(m_transport);
    m_opening->SetCancel(m_cancelFd);
    m_openError = m_lastError;
    m_bOpenSucceeded = false;
    m_openedCall = std::move(opened);
    // The outcome comes through the context object of the deliveries, so that Close discards it
    // with them.
    m_pNotifier = new QObject;
    const QString device = m_lastError.device;
    const bool started = m_openThread.Start([this, device, settings] {
        ::pthread_setname_np(::pthread_self(), "veltrix-open");
        m_bOpenSucceeded = m_opening->Open(device, settings, m_openError);
        QMetaObject::invokeMethod(
            m_pNotifier, [this] { FinishOpen(); }, Qt::QueuedConnection);
    });
    if (!started) {
        return Fail(PortError::Kind::Other, EAGAIN);
    }
    return kOpening;
}

void CComPort::FinishOpen() {
    // The thread's last act was to post this call: the join is at once.
    m_openThread.Join();
    ::close(m_cancelFd);
    m_cancelFd = -1;
    std::function<void()> opened = std::move(m_openedCall);
    m_openedCall = nullptr;
    // The notifier is on the call stack: Close (here or in opened) must not delete it now.
    m_bOpenedCall = true;
    if (m_bOpenSucceeded) {
        m_transport = std::move(m_opening);
        (void)Opened();
    } else {
        m_opening.reset();
        const PortError error = m_openError;
        Close();
        m_lastError = error;
    }
    if (opened) {
        opened();
    }
    m_bOpenedCall = false;
}

bool CComPort::PrepareOpen(RxReceiver* receiver, const PortSettings& settings,
                           const QString& chosen) {
    Close();
    m_pReceiver = receiver;
    m_nPort = settings.port;
    m_settings = settings;
    m_lastError = PortError{};
    m_lastError.settings = settings;

    const QString device = chosen.isEmpty() ? PortDirectory().DevicePath(m_nPort) : chosen;
    m_lastError.device = device;
    if (device.isEmpty()) {
        return Fail(PortError::Kind::NoSuchPort, 0);
    }
    // Settings no UART runs are refused before the device is touched.
    if (settings.baudRate == 0) {
        return Fail(PortError::Kind::SpeedRefused, 0);
    }
    if (!IsValidLineSetting(settings)) {
        return Fail(PortError::Kind::FramingRefused, 0);
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        return Fail(PortError::Kind::Other, errno);
    }
    m_transport = MakeTransport(device);
    if (m_transport == nullptr) {
        return Fail(PortError::Kind::NoSuchPort, 0);
    }
    return true;
}

int CComPort::Opened() {
    // The queue's storage stays from one connection to the next (Close keeps it): allocated at
    // every connect and freed at every close, its few megabytes left room in the heap that the
    // window's small allocations of each connection took a little of, and the next queue went
    // beyond them; the program grew at every connection. A network port's early bytes come in a
    // buffer of the queue's size, which becomes the queue as it is, without a copy beside it.
    std::vector<uint8_t> early = m_transport->TakeEarlyData();
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (early.capacity() >= kQueueStorage) {
            m_queue.swap(early);
        } else {
            ReserveQueue();
            m_queue.assign(early.begin(), early.end());
        }
    }
    m_devicePath = m_lastError.device;
    // Deliveries and the news of a hang-up run on this, the receiver's, thread, also when only a
    // write finds the device gone. (A port opened by BeginOpen has it already.)
    if (m_pNotifier == nullptr) {
        m_pNotifier = new QObject;
    }
    m_bRunning = 0;
    m_lastError = PortError{};
    return 1;
}

void CComPort::ReserveQueue() {
    // Reserved whole, once: growing by doubling would, for a moment, hold the queue twice.
    m_queue.reserve(kQueueStorage);
}

int CComPort::Fail(PortError::Kind kind, int error) {
    m_lastError.Set(kind, error);
    Close();
    return 0;
}

void CComPort::StartReceiveThread() {
    if (m_transport == nullptr || m_thread.Joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        ReserveQueue();
        // A network port's early bytes may fill the queue already: one read more would grow it.
        m_bReaderPaused = m_queue.size() >= kQueueLimit;
    }
    m_bRunning = 1;
    if (!m_thread.Start([this] { ReceiveThreadProc(); })) {
        m_bRunning = 0;
        return;
    }
    // What a network port's server sent while the port opened.
    bool post;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        post = !m_queue.empty() && !m_bDeliveryPosted;
        m_bDeliveryPosted = m_bDeliveryPosted || post;
    }
    if (post) {
        PostDelivery();
    }
}

void CComPort::ReceiveThreadProc() {
    // Named so that it can be told apart in top -H, gdb and the tests.
    ::pthread_setname_np(::pthread_self(), "veltrix-rx");
    // After a read that brought bytes the reader reads again at once and polls only once the port
    // has nothing more: a poll costs a pseudo-terminal a wait for its flush of the line each time.
    // A read made without a poll may, though, be under way when the other side hangs up; the
    // kernel then empties the line discipline's buffer and still hands that read bytes from
    // behind the emptied ones - a gap before the end. So such a read's bytes count only once the
    // line is seen still up after it (by the next read, or by a poll before the reader waits);
    // at a hang-up they go with the line, as the bytes the kernel emptied do.
    Reader reader;
    while (m_bRunning.load()) {
        const bool readOn = reader.readOn && HasRoomToReadOn(reader);
        if (!readOn) {
            SettleUnconfirmed(reader);
            const Wait wait = WaitForPort(reader);
            if (wait == Wait::Stop) {
                break;
            }
            if (wait == Wait::Nothing) {
                continue;
            }
        }
        ReadPort(reader, !readOn);
    }
}

bool CComPort::HasRoomToReadOn(const Reader& reader) {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // What a read on brings waits outside the queue until the next read: both must fit its cap.
    return !m_bReaderPaused &&
           m_queue.size() - m_queueHead + reader.unconfirmed.size() < kQueueLimit;
}

void CComPort::SettleUnconfirmed(Reader& reader) {
    if (reader.unconfirmed.empty()) {
        return;
    }
    // A hang-up shows in poll from its start, before the kernel empties the line: a port that
    // shows none now had none under way during the read.
    pollfd fd{m_transport->Descriptor(), POLLIN, 0};
    if (::poll(&fd, 1, 0) >= 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) {
        QueueReceived(reader, reader.unconfirmed);
    }
    reader.unconfirmed.clear();
}

CComPort::Wait CComPort::WaitForPort(Reader& reader) {
    bool paused;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        paused = m_bReaderPaused;
    }
    // A negative fd is left out by poll: after a hang-up the port would report POLLHUP on every
    // call, and the reader must then wait for Close without spinning.
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0},
                     {reader.watchPort && !paused ? m_transport->Descriptor() : -1, POLLIN, 0}};
    timespec untilPost{};
    if (reader.postDue) {
        const auto left =
            std::max(reader.lastPost + kWakeInterval - std::chrono::steady_clock::now(),
                     std::chrono::steady_clock::duration::zero());
        untilPost.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    }
    if (::ppoll(fds, 2, reader.postDue ? &untilPost : nullptr, nullptr) < 0) {
        return errno == EINTR ? Wait::Nothing : Wait::Stop;
    }
    if (fds[0].revents & POLLIN) {
        uint64_t count;
        (void)::read(m_wakeFd, &count, sizeof count);
    }
    if (!m_bRunning.load()) {
        return Wait::Stop;
    }
    if (reader.postDue && std::chrono::steady_clock::now() >= reader.lastPost + kWakeInterval) {
        reader.postDue = false;
        if (PostQueued()) {
            reader.lastPost = std::chrono::steady_clock::now();
        }
    }
    return fds[1].revents != 0 ? Wait::PortReady : Wait::Nothing;
}

void CComPort::ReadPort(Reader& reader, bool afterPoll) {
    reader.received.clear();
    LinkEnd end;
    reader.readOn = m_transport->Read(reader.received, end) && !end.gone;
    // This read found the line still up, or gone: the last one's bytes count, or go with it.
    if (!end.gone && !reader.unconfirmed.empty()) {
        QueueReceived(reader, reader.unconfirmed);
    }
    reader.unconfirmed.clear();
    if (afterPoll) {
        QueueReceived(reader, reader.received);
    } else if (!end.gone) {
        reader.unconfirmed.swap(reader.received);
    }
    if (end.gone) {
        // What came before the end has been queued above and on the earlier turns.
        MarkHungUp(end);
        reader.watchPort = false;
    }
}

void CComPort::QueueReceived(Reader& reader, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        return;
    }
    bool post;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queue.size() + bytes.size() > m_queue.capacity()) {
            // Delivered bytes still at the front make room: the queue's storage is reserved whole
            // and never grows.
            m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<ptrdiff_t>(m_queueHead));
            m_queueHead = 0;
        }
        m_queue.insert(m_queue.end(), bytes.begin(), bytes.end());
        if (m_queue.size() - m_queueHead >= kQueueLimit) {
            m_bReaderPaused = true;
        }
        const bool due = m_bPromptDelivery.load() ||
                         std::chrono::steady_clock::now() >= reader.lastPost + kWakeInterval ||
                         m_queue.size() - m_queueHead >= kWakeBytes;
        post = !m_bDeliveryPosted && due;
        // A delivery already posted takes these bytes too.
        reader.postDue = !m_bDeliveryPosted && !due;
        m_bDeliveryPosted = m_bDeliveryPosted || post;
    }
    if (post) {
        reader.lastPost = std::chrono::steady_clock::now();
        PostDelivery();
    }
}

bool CComPort::PostQueued() {
    bool post;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        post = !m_bDeliveryPosted && m_queueHead < m_queue.size();
        m_bDeliveryPosted = m_bDeliveryPosted || post;
    }
    if (post) {
        PostDelivery();
    }
    return post;
}

void CComPort::MarkHungUp(const LinkEnd& end) {
    bool post;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_bHungUp.load()) {
            return;
        }
        m_bHungUp = true;
        m_nHangUpError = end.error;
        m_hangUpKind = end.kind;
        post = !m_bDeliveryPosted && m_pNotifier != nullptr;
        m_bDeliveryPosted = m_bDeliveryPosted || post;
    }
    if (post) {
        PostDelivery();
    }
}

void CComPort::PostDelivery() {
    QMetaObject::invokeMethod(
        m_pNotifier, [this] { DeliverBytes(); }, Qt::QueuedConnection);
}

void CComPort::DeliverBytes() {
    // m_bDeliveryPosted stays set while this runs, so the reader posts nothing meanwhile; the
    // next turn is posted only after the receiver has returned. Within a turn the receiver takes
    // block after block of the queue for up to kTurnBudget, as long as bytes are there: in a
    // flood the event loop's wake, and the window's frame work, come once per turn instead of
    // once per block. Events posted in between (by the receiver, by input) are handled before
    // the next turn, so the window stays responsive during a long burst.
    const auto until = std::chrono::steady_clock::now() + kTurnBudget;
    Delivered delivered;
    do {
        delivered = DeliverBlock();
    } while (delivered == Delivered::More && std::chrono::steady_clock::now() < until &&
             (m_pReceiver == nullptr || !m_pReceiver->WantsOneBlockATurn()));
    if (delivered == Delivered::Held) {
        QTimer::singleShot(kHeldRetryMs, Qt::PreciseTimer, m_pNotifier, [this] { DeliverBytes(); });
    } else if (delivered == Delivered::More || delivered == Delivered::NextTurn) {
        PostDelivery();
    }
}

CComPort::Delivered CComPort::DeliverBlock() {
    // The block stays in the queue until the receiver has said how much of it it took: only the
    // reader adds, at the end, so what it leaves is still at the front afterwards.
    size_t count;
    bool reportLinkLost = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        count = std::min<size_t>(m_queue.size() - m_queueHead, kRxBufferSize);
        // An empty queue may have no storage at all: no copy from its null data.
        if (count > 0) {
            std::memcpy(g_rxBuffer, m_queue.data() + m_queueHead, count);
        }
        if (count == 0) {
            m_bDeliveryPosted = false;
            // Only once the queue is empty: the user sees every byte that came before.
            reportLinkLost = m_bHungUp.load() && !m_bLinkLostReported;
        }
    }
    if (count == 0) {
        if (reportLinkLost) {
            ReportLinkLost();
        }
        return Delivered::Ended;
    }
    std::memset(g_rxBuffer + count, 0, kRxBufferSize - count);

    // The receiver may close the port (and even open it again); this connection's deliveries end
    // then, and Close has reset the queue.
    QObject* notifier = m_pNotifier;
    m_bDelivering = true;
    const int taken = m_pReceiver != nullptr
                          ? m_pReceiver->OnRxData(g_rxBuffer, static_cast<int>(count))
                          : static_cast<int>(count);
    m_bDelivering = false;
    if (notifier != m_pNotifier || m_pNotifier == nullptr) {
        return Delivered::Ended;
    }
    bool more;
    bool resume = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queueHead += std::min<size_t>(static_cast<size_t>(std::max(taken, 0)), count);
        if (m_queueHead == m_queue.size()) {
            m_queue.clear();
            m_queueHead = 0;
        } else if (m_queueHead >= m_queue.size() / 2) {
            // Moving the rest to the front costs no more than the bytes taken since the last move.
            m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<ptrdiff_t>(m_queueHead));
            m_queueHead = 0;
        }
        if (m_bReaderPaused && m_queue.size() - m_queueHead < kQueueResume) {
            m_bReaderPaused = false;
            resume = true;
        }
        more = m_queueHead < m_queue.size() || (m_bHungUp.load() && !m_bLinkLostReported);
        m_bDeliveryPosted = more;
    }
    if (resume) {
        Wake(m_wakeFd);
    }
    if (!more) {
        return Delivered::Ended;
    }
    if (taken <= 0) {
        return Delivered::Held;
    }
    // A receiver that took part of a block stopped there on purpose (at the end of an answer it
    // waits for): what it posted runs before it gets the rest.
    return static_cast<size_t>(taken) < count ? Delivered::NextTurn : Delivered::More;
}

void CComPort::ReportLinkLost() {
    m_bLinkLostReported = true;
    int error;
    PortError::Kind kind;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        error = m_nHangUpError;
        kind = m_hangUpKind;
    }
    m_lastError = PortError{};
    m_lastError.kind = kind;
    m_lastError.systemError = error;
    m_lastError.device = m_devicePath;
    m_lastError.settings = m_settings;
    // The receiver is expected to close the port; nothing of this object is used afterwards.
    if (m_pReceiver != nullptr) {
        m_pReceiver->OnLineLost(error);
    }
}

size_t CComPort::PendingBytes() {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size() - m_queueHead;
}

bool CComPort::ServerSetsLine(int port) {
    const std::optional<NetworkAddress> address =
        ParseNetworkAddress(PortDirectory().DevicePath(port));
    return address && address->scheme == NetworkAddress::Scheme::RawTcp;
}

int CComPort::WriteTimeLimitMs(int count, const PortSettings& settings) {
    // Start bit, data bits, parity bit, stop bits (1.5 counted as 2).
    const int64_t bitsPerByte = 1 + settings.byteSize + (settings.parity != NOPARITY ? 1 : 0) +
                                (settings.stopBits == ONESTOPBIT ? 1 : 2);
    const int64_t baud = std::max<uint32_t>(settings.baudRate, 1);
    const int64_t lineMs =
        (static_cast<int64_t>(std::max(count, 0)) * bitsPerByte * 1000 + baud - 1) / baud;
    return static_cast<int>(std::min<int64_t>(2 * lineMs + 1000, INT_MAX));
}

int CComPort::Write(const uint8_t* data, int count) {
    if (m_transport == nullptr || data == nullptr || count <= 0) {
        return 0;
    }
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(WriteTimeLimitMs(count, m_settings));
    LinkEnd end;
    const int written = m_transport->Write(data, count, deadline, end);
    if (end.gone) {
        MarkHungUp(end);
    }
    return written;
}

int CComPort::WriteFor(const uint8_t* data, int count, int waitMs, int& refusedError) {
    refusedError = 0;
    if (m_transport == nullptr || data == nullptr || count <= 0) {
        return 0;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    LinkEnd end;
    const int written = m_transport->Write(data, count, deadline, end);
    if (end.gone) {
        MarkHungUp(end);
    }
    refusedError = end.refused;
    return written;
}

namespace {

LineFault PortClosed() {
    return LineFault{QCoreApplication::translate("CComPort", "The port is not open.")};
}

}  // namespace

LineAbilities CComPort::Abilities() const {
    return m_transport != nullptr ? m_transport->Abilities() : LineAbilities{};
}

LineFault CComPort::SetFlowControl(FlowControl choice) {
    return m_transport != nullptr ? m_transport->SetFlowControl(choice) : PortClosed();
}

LineFault CComPort::SetOutputLine(OutputLine line, bool raised) {
    return m_transport != nullptr ? m_transport->SetOutputLine(line, raised) : PortClosed();
}

LineFault CComPort::SetBreak(bool on) {
    return m_transport != nullptr ? m_transport->SetBreak(on) : PortClosed();
}

void CComPort::RunLineCommand(std::function<LineFault(PortTransport&)> command, LineDone done) {
    if (m_transport == nullptr) {
        return;
    }
    // Close stops the line-command thread before the transport and the notifier go.
    PortTransport* transport = m_transport.get();
    QObject* notifier = m_pNotifier;
    auto job = [transport, notifier, command = std::move(command), done = std::move(done)] {
        const LineFault fault = command(*transport);
        QMetaObject::invokeMethod(
            notifier,
            [done, fault] {
                if (done) {
                    done(fault);
                }
            },
            Qt::QueuedConnection);
    };
    if (transport->LineCommandsWait()) {
        m_lineCommands.Post(std::move(job));
    } else {
        job();
    }
}

void CComPort::SetFlowControl(FlowControl choice, LineDone done) {
    RunLineCommand([choice](PortTransport& t) { return t.SetFlowControl(choice); },
                   std::move(done));
}

void CComPort::SetOutputLine(OutputLine line, bool raised, LineDone done) {
    RunLineCommand([line, raised](PortTransport& t) { return t.SetOutputLine(line, raised); },
                   std::move(done));
}

void CComPort::SetBreak(bool on, LineDone done) {
    RunLineCommand([on](PortTransport& t) { return t.SetBreak(on); }, std::move(done));
}

std::optional<ModemInputs> CComPort::ReadInputs() {
    return m_transport != nullptr ? m_transport->ReadInputs() : std::nullopt;
}

FlowControl CComPort::FlowControlInForce() {
    return m_transport != nullptr ? m_transport->FlowControlInForce() : FlowControl::None;
}

void CComPort::Close() {
    if (m_opening != nullptr) {
        // Every wait of the opening polls the cancel eventfd: the thread ends at once.
        Wake(m_cancelFd);
        m_openThread.Join();
        m_opening.reset();
        m_openedCall = nullptr;
    }
    if (m_cancelFd >= 0) {
        ::close(m_cancelFd);
        m_cancelFd = -1;
    }
    // A line command waiting for its answer ends now; those not begun are dropped.
    if (m_transport != nullptr) {
        m_transport->CancelLineCommands();
    }
    m_lineCommands.Stop();
    m_bRunning = 0;
    if (m_thread.Joinable()) {
        // The reader never waits for the window, so joining here cannot deadlock.
        Wake(m_wakeFd);
        m_thread.Join();
    }
    if (m_pNotifier != nullptr) {
        // A delivery still queued must not run for a closed (or later reopened) port.
        QCoreApplication::removePostedEvents(m_pNotifier, QEvent::MetaCall);
        if (m_bDelivering || m_bOpenedCall) {
            m_pNotifier->deleteLater();  // it is on the call stack right now
        } else {
            delete m_pNotifier;
        }
        m_pNotifier = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.clear();  // its storage stays for the next connection (see Open)
        m_queueHead = 0;
        m_bDeliveryPosted = false;
        m_bReaderPaused = false;
    }
    m_transport.reset();
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
    }
    m_bHungUp = false;
    m_nHangUpError = 0;
    m_hangUpKind = PortError::Kind::LinkLost;
    m_bLinkLostReported = false;
    m_devicePath.clear();
}

int CComPort::EnumeratePorts(QStringList& list) {
    for (const PortEntry& entry : PortDirectory().Entries()) {
        list.append(entry.name);
    }
    return static_cast<int>(list.size());
}
