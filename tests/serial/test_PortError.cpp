// Why an open failed, as the port finds it on real devices, and the words the user reads for it.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>

#include "serial/CComPort.h"
#include "serial/PortError.h"
#include "support/PtyPair.h"
#include "support/TempPortMap.h"

// gtest prints the kinds by number instead of as bytes.
void PrintTo(PortError::Kind kind, std::ostream* out) {
    *out << "kind " << static_cast<int>(kind);
}

namespace {

// Base of a small block of port numbers: the open test pins kPort to kPort + 4 and leaves kPort +
// 9 unpinned. The highest, 153 + 9 = 162, still fits the 8-bit port field.
constexpr int kPort = 153;

PortSettings Settings(int port, uint8_t size = 8, uint8_t stop = ONESTOPBIT, uint32_t baud = 9600) {
    return PortSettings{static_cast<uint8_t>(port), size, NOPARITY, stop, baud};
}

// A pseudo-terminal whose slave is still locked: the device is there, opening it fails (EIO).
class LockedPty {
public:
    // Nothing here calls unlockpt, and that is what keeps the slave locked. The checks are EXPECT
    // because gtest's ASSERT macros return from the function, which a constructor can't do.
    // ptsname hands out a static buffer that a later call may overwrite, so the name is copied at
    // once.
    LockedPty() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(m_master, 0);
        const char* name = m_master >= 0 ? ::ptsname(m_master) : nullptr;
        m_path = name ? QString::fromLocal8Bit(name) : QString();
    }
    // The master stays open as long as the object lives: on Linux the slave's node goes away with
    // it, and an open would then fail with ENOENT instead of EIO.
    ~LockedPty() { ::close(m_master); }
    const QString& Path() const { return m_path; }

private:
    int m_master = -1;
    QString m_path;
};

// Sets up one device or pin for each way of failing, then sends a single CComPort through all of
// them, so every failed open must replace the error the previous one left.
TEST(PortErrorTest, EachFailedOpenSaysWhy) {
    TempPortMap map;
    QTemporaryDir dir;
    PtyPair pty;
    LockedPty locked;
    const QString file = dir.path() + QStringLiteral("/plain-file");
    {
        // The inner scope closes the file again and leaves an empty regular file, on which
        // terminal requests fail with ENOTTY.
        QFile plain(file);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    map.Pin(kPort, pty.SlavePath());
    map.Pin(kPort + 1, dir.path() + QStringLiteral("/unplugged"));
    map.Pin(kPort + 2, file);
    map.Pin(kPort + 3, locked.Path());
    // Keeps the first pseudo-terminal open until the test ends; the Busy case depends on a second
    // open meeting this one.
    CComPort holder;
    ASSERT_EQ(holder.Open(nullptr, Settings(kPort)), 1);

    // Shared by the framing case, the speed case and the successful open at the end. A failed open
    // must therefore let go of the device, or the next one would report Busy.
    PtyPair free;
    map.Pin(kPort + 4, free.SlavePath());
    // systemError is 0 where no system call's error explains the failure: a port without a device,
    // or settings that the device did not take.
    const struct {
        PortSettings settings;
        PortError::Kind kind;
        int systemError;
        QString device;
    } cases[] = {
        {Settings(kPort + 9), PortError::Kind::NoSuchPort, 0, QString()},
        // A pin whose device is unplugged names no port, as the list shows none.
        {Settings(kPort + 1), PortError::Kind::NoSuchPort, 0, QString()},
        {Settings(kPort + 2), PortError::Kind::NotSerial, ENOTTY, file},
        {Settings(kPort + 3), PortError::Kind::DeviceGone, EIO, locked.Path()},
        {Settings(kPort), PortError::Kind::Busy, EBUSY, pty.SlavePath()},
        {Settings(kPort + 4, 5, TWOSTOPBITS), PortError::Kind::FramingRefused, 0, free.SlavePath()},
        {Settings(kPort + 4, 8, ONESTOPBIT, 0), PortError::Kind::SpeedRefused, 0, free.SlavePath()},
    };
    CComPort port;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.port);
        EXPECT_EQ(port.Open(nullptr, c.settings), 0);
        EXPECT_EQ(port.LastError().kind, c.kind);
        EXPECT_EQ(port.LastError().systemError, c.systemError);
        EXPECT_EQ(port.LastError().device, c.device);
        // The refused settings are kept with the error, since the words for the user may need the
        // port number or the speed.
        EXPECT_EQ(port.LastError().settings.port, c.settings.port);
        EXPECT_FALSE(DescribePortError(port.LastError()).isEmpty());
    }
    // Comes straight after SpeedRefused on the same object and device, so it shows that a
    // successful open clears the old error.
    ASSERT_EQ(port.Open(nullptr, Settings(kPort + 4)), 1);
    EXPECT_EQ(port.LastError().kind, PortError::Kind::None);
}

// What an unprivileged user's open of path fails with (0: it did not fail).
int OpenErrorAsNobody(const QString& path) {
    // Encoded before the fork, so that the child has no string to allocate and goes on with little
    // more than system calls.
    const QByteArray native = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Without the empty setgroups list the child would keep root's supplementary
        // groups, and one of them might open the device after all.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(255);
        }
        // O_NOCTTY keeps the terminal from becoming the child's controlling one, and O_NONBLOCK
        // keeps the open from waiting for a carrier. The errno travels back as the exit status;
        // the mask holds it below 128, so EACCES (13) passes unchanged and no errno can look like
        // the 254 or 255 that mark a failed run.
        const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : (errno & 0x7f));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 254 stands for a child that did not exit by itself, for instance one killed by a signal. The
    // caller's comparison with EACCES fails on it, as on 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

TEST(PortErrorTest, PermissionDeniedNamesTheDevicesGroupWhenJoiningItHelps) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the device to a group and open it as another user";
    }
    // getgrnam returns static storage that a later group lookup may overwrite. The gid is
    // therefore copied into the cases before AccessGroupOfDevice is called.
    const group* dialout = ::getgrnam("dialout");
    if (dialout == nullptr) {
        GTEST_SKIP() << "no group dialout on this machine";
    }
    PtyPair pty;
    const QByteArray path = QFile::encodeName(pty.SlavePath());
    // Every mode gives others no rights at all, so the unprivileged child is refused in each row
    // and only the advice about the group differs. 0660 lets the group read and write; 0620 lets
    // it only write.
    const struct {
        gid_t group;
        mode_t mode;
        const char* expected;  // the group to join, "" for none
    } cases[] = {
        {dialout->gr_gid, 0660, "dialout"},
        {dialout->gr_gid, 0620, ""},  // the group may write but not read: joining it won't do
        {0, 0660, ""},                // root's group is no group to join
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Root becomes the owner so that the child can only fall under the rights for others,
        // whoever owned the device before.
        ASSERT_EQ(::chown(path.constData(), 0, c.group), 0);
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
        // A real open proves that the rights just set do refuse the user, before the kind and the
        // group are judged.
        const int error = OpenErrorAsNobody(pty.SlavePath());
        ASSERT_EQ(error, EACCES);
        EXPECT_EQ(KindOfOpenError(error), PortError::Kind::PermissionDenied);
        EXPECT_EQ(AccessGroupOfDevice(pty.SlavePath()), QString::fromLatin1(c.expected));
    }
}

// Compares whole sentences, so a change of wording, spacing or punctuation in DescribePortError
// has to be made here too.
TEST(PortErrorTest, TheWordsNameTheCauseAndWhatToDo) {
    PortError error;
    error.device = QStringLiteral("/dev/ttyUSB0");
    // Shared by all cases; the numbers reappear in the texts: port 5 as COM5, 5 data bits, parity
    // Even, 2 stop bits and 14400 bps.
    error.settings = PortSettings{5, 5, EVENPARITY, TWOSTOPBITS, 14400};
    // A nonzero systemError adds the system's message in brackets and 0 leaves the brackets out,
    // as the two LinkLost rows show. The messages are glibc's untranslated ones. For a refused
    // speed, a nonzero appliedBaud names the rate the driver chose instead, here 14406 for 14400.
    const struct {
        PortError::Kind kind;
        int systemError;
        QString group;
        uint32_t appliedBaud;
        QString expected;
    } cases[] = {
        {PortError::Kind::NoSuchPort,
         0,
         {},
         0,
         QStringLiteral("이 컴퓨터에는 COM5 포트가 없습니다.")},
        {PortError::Kind::DeviceGone,
         ENOENT,
         {},
         0,
         QStringLiteral("장치 /dev/ttyUSB0을(를) 찾을 수 없습니다. 분리되었을 수 있습니다 (No "
                        "such file or directory).")},
        {PortError::Kind::LinkLost,
         0,
         {},
         0,
         QStringLiteral("장치 /dev/ttyUSB0이(가) 분리되었거나 상대편이 회선을 닫았습니다.")},
        {PortError::Kind::LinkLost,
         EIO,
         {},
         0,
         QStringLiteral("장치 /dev/ttyUSB0이(가) 분리되었거나 상대편이 회선을 닫았습니다 "
                        "(Input/output error).")},
        {PortError::Kind::PermissionDenied, EACCES, QStringLiteral("dialout"), 0,
         QStringLiteral("장치 /dev/ttyUSB0에 접근할 권한이 없습니다 (Permission denied). 장치를 "
                        "소유한 'dialout' 그룹에 사용자를 추가한 뒤 (sudo usermod -aG dialout "
                        "$USER) 다시 로그인하십시오.")},
        {PortError::Kind::PermissionDenied,
         EACCES,
         {},
         0,
         QStringLiteral("장치 /dev/ttyUSB0에 접근할 권한이 없습니다 (Permission denied). 장치의 "
                        "접근 권한을 확인하십시오.")},
        {PortError::Kind::Busy,
         EBUSY,
         {},
         0,
         QStringLiteral("다른 프로그램이 장치 /dev/ttyUSB0을(를) 사용하고 있습니다 (Device or "
                        "resource busy).")},
        {PortError::Kind::FramingRefused,
         0,
         {},
         0,
         QStringLiteral("장치가 통신 설정(데이터 비트 5, 패리티 Even, 정지 비트 2)을 지원하지 "
                        "않습니다.")},
        {PortError::Kind::SpeedRefused,
         0,
         {},
         14406,
         QStringLiteral("장치가 속도 14400 bps를 지원하지 않습니다 (드라이버가 14406 bps로 "
                        "바꿈).")},
        {PortError::Kind::SpeedRefused,
         EINVAL,
         {},
         0,
         QStringLiteral("장치가 속도 14400 bps를 지원하지 않습니다 (Invalid argument).")},
        {PortError::Kind::NotSerial,
         ENOTTY,
         {},
         0,
         QStringLiteral("/dev/ttyUSB0은(는) 시리얼 장치가 아닙니다 (Inappropriate ioctl for "
                        "device).")},
        {PortError::Kind::Other,
         EMFILE,
         {},
         0,
         QStringLiteral("장치 /dev/ttyUSB0을(를) 열 수 없습니다 (Too many open files).")},
        {PortError::Kind::None, 0, {}, 0, QString()},
    };
    // One error object serves all rows, so each of the four varying fields is set every time; one
    // left out would carry over from the row before.
    for (const auto& c : cases) {
        error.kind = c.kind;
        error.systemError = c.systemError;
        error.group = c.group;
        error.appliedBaud = c.appliedBaud;
        EXPECT_EQ(DescribePortError(error), c.expected) << int(c.kind);
    }
}

TEST(PortErrorTest, OpenErrorsFallIntoTheirKinds) {
    // Several errors share a kind when the user's remedy is the same: ENOENT, ENODEV, ENXIO and
    // EIO all mean that the device is gone. EMFILE, the process's own limit on open files, stands
    // for errors without a kind of their own.
    const struct {
        int error;
        PortError::Kind kind;
    } cases[] = {
        {EACCES, PortError::Kind::PermissionDenied},
        {EPERM, PortError::Kind::PermissionDenied},
        {EBUSY, PortError::Kind::Busy},
        {ENOENT, PortError::Kind::DeviceGone},
        {ENODEV, PortError::Kind::DeviceGone},
        {ENXIO, PortError::Kind::DeviceGone},
        {EIO, PortError::Kind::DeviceGone},
        {ENOTTY, PortError::Kind::NotSerial},
        {EMFILE, PortError::Kind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfOpenError(c.error), c.kind) << c.error;
    }
}

}  // namespace
