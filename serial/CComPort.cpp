#include "CComPort.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "LineSettings.h"
#include "LineSpeed.h"
#include "PortDirectory.h"

uint8_t g_rxBuffer[kRxBufferSize];

namespace {

// The reader reads as much as the driver has in one call; a pseudo-terminal hands out at most
// its line-discipline buffer, a USB device whole packets.
constexpr size_t kReadChunk = 64 * 1024;
// The queue's cap (kQueueLimit): the window shows 40 MiB/s and more and goes on taking blocks
// inside modal boxes, so only a window that is stuck gets this far behind - seconds of the
// fastest UART, minutes of the usual rates - and the driver's own flow control takes over then.
// Bounded this tight, a flood from a pseudo-terminal or a USB CDC device (both flow-controlled)
// costs the program a few megabytes, not the whole burst.
constexpr size_t kQueueResume = CComPort::kQueueLimit / 2;

// Unix98 pseudo-terminal slaves have majors 136 ... 143.
bool IsPseudoTerminal(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && major(info.st_rdev) >= 136 &&
           major(info.st_rdev) <= 143;
}

// Another program marked the tty exclusive (only root gets this far then).
bool HeldExclusively(int fd) {
    int exclusive = 0;
    return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

// What a write reports when the device is no longer there.
bool IsGoneError(int error) {
    return error == EIO || error == ENXIO || error == ENODEV;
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
    Close();
    m_pReceiver = receiver;
    m_nPort = settings.port;
    m_settings = settings;
    m_lastError = PortError{};
    m_lastError.settings = settings;

    const QString device = PortDirectory().DevicePath(m_nPort);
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
    m_hComm =
        ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_hComm < 0) {
        const int error = errno;
        return Fail(KindOfOpenError(error), error);
    }
    if (!::isatty(m_hComm)) {
        return Fail(PortError::Kind::NotSerial, ENOTTY);
    }
    // Exclusive as a desktop serial driver opens it. TIOCEXCL makes the kernel refuse further
    // opens of the tty, but not to root; flock is refused to anyone, root included, whose program
    // locks the port the same way (this program, and the common serial tools). Root also finds
    // a port marked exclusive by another program held. Until both are ours, nothing of the
    // port is changed: a failed open leaves the holder's port as it was.
    if (HeldExclusively(m_hComm)) {
        return Fail(PortError::Kind::Busy, EBUSY);
    }
    if (::flock(m_hComm, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        return error == EWOULDBLOCK ? Fail(PortError::Kind::Busy, EBUSY)
                                    : Fail(PortError::Kind::Other, error);
    }
    if (::ioctl(m_hComm, TIOCEXCL) != 0) {
        return Fail(PortError::Kind::Other, errno);
    }
    m_bExclusive = true;
    if (!Configure(settings)) {
        Close();
        return 0;
    }
    // Pseudo-terminals and USB CDC devices have no modem lines; that is no reason to refuse them.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(m_hComm, TIOCMBIS, &lines);
    ::tcflush(m_hComm, TCIOFLUSH);
    m_devicePath = device;
    // Deliveries and the news of a hang-up run on this, the receiver's, thread, also when only a
    // write finds the device gone.
    m_pNotifier = new QObject;
    m_bRunning = 0;
    m_lastError = PortError{};
    return 1;
}

int CComPort::Fail(PortError::Kind kind, int error) {
    Refuse(kind, error);
    Close();
    return 0;
}

bool CComPort::Refuse(PortError::Kind kind, int error) {
    m_lastError.kind = kind;
    m_lastError.systemError = error;
    if (kind == PortError::Kind::PermissionDenied) {
        m_lastError.group = AccessGroupOfDevice(m_lastError.device);
    }
    return false;
}

bool CComPort::Configure(const PortSettings& settings) {
    termios tio{};
    if (::tcgetattr(m_hComm, &tio) != 0) {
        return Refuse(KindOfOpenError(errno), errno);
    }
    termios wanted = tio;
    ApplyToTermios(settings, wanted);  // Open has checked the settings
    // glibc reads the settings back after setting them and says EINVAL when the data bits or
    // the parity enable differ, which on a pseudo-terminal (always 8 bits without parity) they
    // do whenever the call changed nothing else, as on a second connection with the same
    // settings. The settings are taken all the same; the read-back below checks what counts.
    if (::tcsetattr(m_hComm, TCSANOW, &wanted) != 0 &&
        !(errno == EINVAL && IsPseudoTerminal(m_hComm))) {
        const int error = errno;
        return Refuse(error == EINVAL ? PortError::Kind::FramingRefused : KindOfOpenError(error),
                      error);
    }
    if (TermiosSpeedConstant(settings.baudRate) == B0 &&
        !SetArbitraryLineSpeed(m_hComm, settings.baudRate)) {
        const int error = errno;
        return Refuse(error == EINVAL ? PortError::Kind::SpeedRefused : KindOfOpenError(error),
                      error);
    }
    termios applied{};
    uint32_t outputBaud = 0;
    uint32_t inputBaud = 0;
    if (::tcgetattr(m_hComm, &applied) != 0 || !GetLineSpeed(m_hComm, outputBaud, inputBaud)) {
        return Refuse(KindOfOpenError(errno), errno);
    }
    switch (CheckAppliedLine(settings, wanted, applied, outputBaud, inputBaud,
                             IsPseudoTerminal(m_hComm))) {
        case AppliedLine::Taken:
            return true;
        case AppliedLine::FramingDropped:
            return Refuse(PortError::Kind::FramingRefused, 0);
        case AppliedLine::SpeedChanged:
            m_lastError.appliedBaud = outputBaud != settings.baudRate ? outputBaud : inputBaud;
            return Refuse(PortError::Kind::SpeedRefused, 0);
    }
    return false;
}

void CComPort::StartReceiveThread() {
    if (m_hComm < 0 || m_thread.Joinable()) {
        return;
    }
    {
        // Reserved whole: growing by doubling would, for a moment, hold the queue twice.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.reserve(kQueueLimit + kReadChunk);
    }
    m_bRunning = 1;
    if (!m_thread.Start([this] { ReceiveThreadProc(); })) {
        m_bRunning = 0;
    }
}

void CComPort::ReceiveThreadProc() {
    // Named so that it can be told apart in top -H, gdb and the tests.
    ::pthread_setname_np(::pthread_self(), "veltrix-rx");
    std::vector<uint8_t> buffer(kReadChunk);
    bool watchPort = true;
    while (m_bRunning.load()) {
        bool paused;
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            paused = m_bReaderPaused;
        }
        // A negative fd is left out by poll: after a hang-up the port would report POLLHUP on
        // every call, and the reader must then wait for Close without spinning.
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {watchPort && !paused ? m_hComm : -1, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            (void)::read(m_wakeFd, &count, sizeof count);
        }
        if (!m_bRunning.load()) {
            break;
        }
        if (fds[1].revents == 0) {
            continue;
        }
        const ssize_t n = ::read(m_hComm, buffer.data(), buffer.size());
        if (n > 0) {
            bool post;
            {
                std::lock_guard<std::mutex> lock(m_queueMutex);
                m_queue.insert(m_queue.end(), buffer.data(), buffer.data() + n);
                if (m_queue.size() - m_queueHead >= kQueueLimit) {
                    m_bReaderPaused = true;
                }
                post = !m_bDeliveryPosted;
                m_bDeliveryPosted = true;
            }
            if (post) {
                PostDelivery();
            }
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            // poll reported the port ready and it gave nothing: the other side is gone for good
            // (a pseudo-terminal's master closed: EIO; a device unplugged: 0). What it sent
            // before has been read on the earlier turns.
            MarkHungUp(n == 0 ? 0 : errno);
            watchPort = false;
        }
    }
}

void CComPort::MarkHungUp(int error) {
    bool post;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_bHungUp.load()) {
            return;
        }
        m_bHungUp = true;
        m_nHangUpError = error;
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
    // next block is posted only after the receiver has returned. Events posted in between (by
    // the receiver, by input) are handled before it, so the window stays responsive during a
    // long burst and one block is handled per turn of the event loop. The block stays in the
    // queue until the receiver has said how much of it it took: only the reader adds, at the
    // end, so what it leaves is still at the front afterwards.
    size_t count;
    bool reportLinkLost = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        count = std::min<size_t>(m_queue.size() - m_queueHead, kRxBufferSize);
        std::memcpy(g_rxBuffer, m_queue.data() + m_queueHead, count);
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
        return;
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
        return;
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
    if (more) {
        PostDelivery();
    }
}

void CComPort::ReportLinkLost() {
    m_bLinkLostReported = true;
    int error;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        error = m_nHangUpError;
    }
    m_lastError = PortError{};
    m_lastError.kind = PortError::Kind::LinkLost;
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
    if (m_hComm < 0 || data == nullptr || count <= 0) {
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(WriteTimeLimitMs(count, m_settings));
    int written = 0;
    while (written < count) {
        const ssize_t n = ::write(m_hComm, data + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            if (IsGoneError(errno)) {
                MarkHungUp(errno);
            }
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            break;
        }
        pollfd fd{m_hComm, POLLOUT, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<int64_t>(left, INT_MAX)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready > 0 && (fd.revents & POLLOUT) == 0 && (fd.revents & (POLLHUP | POLLERR))) {
            MarkHungUp(EIO);
        }
        if (ready <= 0 || (fd.revents & POLLOUT) == 0) {
            break;
        }
    }
    return written;
}

void CComPort::Close() {
    m_bRunning = 0;
    if (m_thread.Joinable()) {
        // The reader never waits for the window, so joining here cannot deadlock.
        Wake(m_wakeFd);
        m_thread.Join();
    }
    if (m_pNotifier != nullptr) {
        // A delivery still queued must not run for a closed (or later reopened) port.
        QCoreApplication::removePostedEvents(m_pNotifier, QEvent::MetaCall);
        if (m_bDelivering) {
            m_pNotifier->deleteLater();  // it is on the call stack right now
        } else {
            delete m_pNotifier;
        }
        m_pNotifier = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.clear();
        m_queue.shrink_to_fit();
        m_queueHead = 0;
        m_bDeliveryPosted = false;
        m_bReaderPaused = false;
    }
    if (m_hComm >= 0) {
        // The kernel keeps the exclusive flag as long as anyone has the tty open (a
        // pseudo-terminal's: as long as its master lives); the next user must find it cleared.
        // A flag this object did not set belongs to another program that holds the port.
        if (m_bExclusive) {
            (void)::ioctl(m_hComm, TIOCNXCL);
        }
        ::close(m_hComm);
        m_hComm = -1;
    }
    m_bExclusive = false;
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
    }
    m_bHungUp = false;
    m_nHangUpError = 0;
    m_bLinkLostReported = false;
    m_devicePath.clear();
}

int CComPort::EnumeratePorts(QStringList& list) {
    for (const PortEntry& entry : PortDirectory().Entries()) {
        list.append(entry.name);
    }
    return static_cast<int>(list.size());
}
