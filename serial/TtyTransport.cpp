#include "TtyTransport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "LineSettings.h"
#include "LineSpeed.h"

namespace {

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

}  // namespace

TtyTransport::~TtyTransport() {
    Close();
}

bool TtyTransport::Open(const QString& device, const PortSettings& settings, PortError& error) {
    m_fd =
        ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        return error.Set(KindOfOpenError(errno), errno);
    }
    const bool opened = [&] {
        if (!::isatty(m_fd)) {
            return error.Set(PortError::Kind::NotSerial, ENOTTY);
        }
        if (HeldExclusively(m_fd)) {
            return error.Set(PortError::Kind::Busy, EBUSY);
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int lockError = errno;
            return lockError == EWOULDBLOCK ? error.Set(PortError::Kind::Busy, EBUSY)
                                            : error.Set(PortError::Kind::Other, lockError);
        }
        if (::ioctl(m_fd, TIOCEXCL) != 0) {
            return error.Set(PortError::Kind::Other, errno);
        }
        m_bExclusive = true;
        return Configure(settings, error);
    }();
    if (!opened) {
        Close();
        return false;
    }
    // Pseudo-terminals have no modem lines; that is no reason to refuse them.
    int lines = 0;
    m_bModemLines = ::ioctl(m_fd, TIOCMGET, &lines) == 0;
    lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(m_fd, TIOCMBIS, &lines);
    if (!m_bKeepReceived) {
        ::tcflush(m_fd, TCIOFLUSH);
    }
    return true;
}

bool TtyTransport::Configure(const PortSettings& settings, PortError& error) {
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) {
        return error.Set(KindOfOpenError(errno), errno);
    }
    termios wanted = tio;
    ApplyToTermios(settings, wanted);  // the port has checked the settings
    // glibc reads the settings back after setting them and says EINVAL when the data bits or
    // the parity enable differ, which on a pseudo-terminal (always 8 bits without parity) they
    // do whenever the call changed nothing else, as on a second connection with the same
    // settings. The settings are taken all the same; the read-back below checks what counts.
    if (::tcsetattr(m_fd, TCSANOW, &wanted) != 0 && !(errno == EINVAL && IsPseudoTerminal(m_fd))) {
        const int setError = errno;
        return error.Set(
            setError == EINVAL ? PortError::Kind::FramingRefused : KindOfOpenError(setError),
            setError);
    }
    if (TermiosSpeedConstant(settings.baudRate) == B0 &&
        !SetArbitraryLineSpeed(m_fd, settings.baudRate)) {
        const int speedError = errno;
        return error.Set(
            speedError == EINVAL ? PortError::Kind::SpeedRefused : KindOfOpenError(speedError),
            speedError);
    }
    termios applied{};
    uint32_t outputBaud = 0;
    uint32_t inputBaud = 0;
    if (::tcgetattr(m_fd, &applied) != 0 || !GetLineSpeed(m_fd, outputBaud, inputBaud)) {
        return error.Set(KindOfOpenError(errno), errno);
    }
    switch (CheckAppliedLine(settings, wanted, applied, outputBaud, inputBaud,
                             IsPseudoTerminal(m_fd))) {
        case AppliedLine::Taken:
            return true;
        case AppliedLine::FramingDropped:
            return error.Set(PortError::Kind::FramingRefused, 0);
        case AppliedLine::SpeedChanged:
            error.appliedBaud = outputBaud != settings.baudRate ? outputBaud : inputBaud;
            return error.Set(PortError::Kind::SpeedRefused, 0);
    }
    return false;
}

bool TtyTransport::Read(std::vector<uint8_t>& data, LinkEnd& end) {
    m_buffer.resize(PortTransport::kReadChunk);
    const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
    if (n > 0) {
        data.insert(data.end(), m_buffer.data(), m_buffer.data() + n);
        return true;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        // Nothing there reads as EAGAIN (VMIN 1), so this is the other side gone for good (a
        // pseudo-terminal's master closed: EIO; a device unplugged: 0). What it sent before has
        // been read on the earlier turns.
        end.Set(n == 0 ? 0 : errno);
    }
    return false;
}

int TtyTransport::Write(const uint8_t* bytes, int count, Deadline deadline, LinkEnd& end) {
    using Clock = std::chrono::steady_clock;
    int written = 0;
    while (written < count) {
        const ssize_t n = ::write(m_fd, bytes + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            if (IsGoneError(errno)) {
                end.Set(errno);
            } else {
                end.refused = errno;
            }
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            break;
        }
        pollfd fd{m_fd, POLLOUT, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<int64_t>(left, INT_MAX)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready > 0 && (fd.revents & POLLOUT) == 0 && (fd.revents & (POLLHUP | POLLERR))) {
            end.Set(EIO);
        }
        if (ready <= 0 || (fd.revents & POLLOUT) == 0) {
            break;
        }
    }
    return written;
}

LineAbilities TtyTransport::Abilities() const {
    // A line without modem lines has no line to break either: a pseudo-terminal takes TIOCSBRK
    // and does nothing.
    return LineAbilities{true, m_bModemLines, m_bModemLines};
}

LineFault TtyTransport::SetFlowControl(FlowControl choice) {
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) {
        return LineFault::FromErrno(errno);
    }
    termios wanted = tio;
    ApplyFlowControl(choice, wanted);
    // glibc's EINVAL after a pseudo-terminal's read-back (see Configure) is judged by the
    // read-back below like any other partial success.
    if (::tcsetattr(m_fd, TCSANOW, &wanted) != 0 && errno != EINVAL) {
        return LineFault::FromErrno(errno);
    }
    termios applied{};
    if (::tcgetattr(m_fd, &applied) != 0) {
        return LineFault::FromErrno(errno);
    }
    constexpr tcflag_t kSoftware = IXON | IXOFF | IXANY;
    if ((applied.c_cflag & CRTSCTS) != (wanted.c_cflag & CRTSCTS) ||
        (applied.c_iflag & kSoftware) != (wanted.c_iflag & kSoftware)) {
        //: The serial driver accepted the call but runs another flow control.
        return LineFault{QCoreApplication::translate(
            "TtyTransport", "The driver does not support this flow control.")};
    }
    return {};
}

LineFault TtyTransport::SetOutputLine(OutputLine line, bool raised) {
    int bits = line == OutputLine::Dtr ? TIOCM_DTR : TIOCM_RTS;
    if (::ioctl(m_fd, raised ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
        return LineFault::FromErrno(errno);
    }
    return {};
}

LineFault TtyTransport::SetBreak(bool on) {
    // Not tcsendbreak: it first waits until every queued byte has gone, which on a line held by
    // flow control is for ever, and blocks the caller for the break's whole length.
    if (::ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK) != 0) {
        return LineFault::FromErrno(errno);
    }
    return {};
}

std::optional<ModemInputs> TtyTransport::ReadInputs() {
    int bits = 0;
    if (!m_bModemLines || ::ioctl(m_fd, TIOCMGET, &bits) != 0) {
        return std::nullopt;
    }
    return ModemInputs{(bits & TIOCM_CTS) != 0, (bits & TIOCM_DSR) != 0, (bits & TIOCM_CAR) != 0,
                       (bits & TIOCM_RNG) != 0};
}

FlowControl TtyTransport::FlowControlInForce() {
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) {
        return FlowControl::None;
    }
    // A pseudo-terminal keeps CRTSCTS in its flags but has no CTS to hold it.
    const FlowControl inForce = ::FlowControlInForce(tio);
    return inForce == FlowControl::RtsCts && !m_bModemLines ? FlowControl::None : inForce;
}

void TtyTransport::Close() {
    if (m_fd < 0) {
        return;
    }
    // The kernel keeps the exclusive flag as long as anyone has the tty open (a pseudo-terminal's:
    // as long as its master lives); the next user must find it cleared. A flag this object did not
    // set belongs to another program that holds the port.
    if (m_bExclusive) {
        (void)::ioctl(m_fd, TIOCNXCL);
    }
    ::close(m_fd);
    m_fd = -1;
    m_bExclusive = false;
}
