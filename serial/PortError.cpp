#include "PortError.h"

#include <grp.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

#include "NetworkAddress.h"
#include "PortTransport.h"

namespace {

// "(Permission denied)": the system's own words after ours, for whoever searches the web for it.
QString SystemReason(int error) {
    if (error == 0) {
        return QString();
    }
    return QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

QString FramingText(const PortSettings& settings) {
    static const char* const kParity[] = {
        QT_TRANSLATE_NOOP("PortError", "None"), QT_TRANSLATE_NOOP("PortError", "Odd"),
        QT_TRANSLATE_NOOP("PortError", "Even"), QT_TRANSLATE_NOOP("PortError", "Mark"),
        QT_TRANSLATE_NOOP("PortError", "Space")};
    const QString parity = settings.parity <= SPACEPARITY ? PortError::tr(kParity[settings.parity])
                                                          : QString::number(settings.parity);
    const QString stop = settings.stopBits < g_stopBitsText.size()
                             ? g_stopBitsText[settings.stopBits]
                             : QString::number(settings.stopBits);
    //: The line settings a device refused: data bits, the parity's name, stop bits.
    return PortError::tr("데이터 비트 %1, 패리티 %2, 정지 비트 %3")
        .arg(settings.byteSize)
        .arg(parity, stop);
}

QString PermissionText(const PortError& error) {
    //: %1 is the device path, %2 the system's reason in parentheses (or nothing).
    const QString denied = PortError::tr("장치 %1에 접근할 권한이 없습니다%2.")
                               .arg(error.device, SystemReason(error.systemError));
    if (error.group.isEmpty()) {
        return denied + PortError::tr(" 장치의 접근 권한을 확인하십시오.");
    }
    //: Follows the sentence about the missing permission. %1 is the group to join.
    return denied + PortError::tr(
                        " 장치를 소유한 '%1' 그룹에 사용자를 추가한 뒤"
                        " (sudo usermod -aG %1 $USER) 다시 로그인하십시오.")
                        .arg(error.group);
}

QString SpeedText(const PortError& error) {
    const QString refused =
        //: %1 is the rate asked for; the reason or what the driver did follows.
        PortError::tr("장치가 속도 %1 bps를 지원하지 않습니다").arg(error.settings.baudRate);
    if (error.appliedBaud != 0) {
        //: Follows "the device does not support the rate"; %1 is the rate the driver set.
        return refused + PortError::tr(" (드라이버가 %1 bps로 바꿈).").arg(error.appliedBaud);
    }
    return refused + SystemReason(error.systemError) + u'.';
}

// " ("what the server said")": a server's words, cut short and made printable.
QString QuotedAnswer(const QString& answer) {
    if (answer.isEmpty()) {
        return QString();
    }
    return QStringLiteral(" (\"%1\")").arg(answer);
}

// The words for the failures only a network port has; empty for the others.
QString NetworkText(const PortError& error) {
    const QString& server = error.device;
    const QString reason = SystemReason(error.systemError);
    // In these texts %1 is the server (host:port), and a %2 at a sentence's end the reason in
    // parentheses, or nothing.
    switch (error.kind) {
        case PortError::Kind::HostUnknown:
            return PortError::tr("%1의 호스트를 찾을 수 없습니다%2. 호스트 이름을 확인하십시오.")
                .arg(server,
                     error.answer.isEmpty() ? reason : QStringLiteral(" (%1)").arg(error.answer));
        case PortError::Kind::ConnectionRefused:
            return PortError::tr(
                       "서버 %1이(가) 연결을 거부했습니다%2. 그 포트에서 기다리는 서버가 "
                       "없습니다.")
                .arg(server, reason);
        case PortError::Kind::Unreachable:
            return PortError::tr("서버 %1에 닿을 수 없습니다%2.").arg(server, reason);
        case PortError::Kind::TimedOut:
            return PortError::tr("서버 %1에 연결하지 못했습니다: 시간이 초과되었습니다%2.")
                .arg(server, reason);
        case PortError::Kind::ServerBusy:
            return PortError::tr(
                       "서버 %1의 포트를 다른 사용자가 쓰고 있습니다%2. 서버는 한 번에 한 "
                       "연결만 받습니다.")
                .arg(server, QuotedAnswer(error.answer));
        case PortError::Kind::ServerClosed:
            return PortError::tr("서버 %1이(가) 연결을 닫았습니다%2.")
                .arg(server, error.answer.isEmpty() ? reason : QuotedAnswer(error.answer));
        case PortError::Kind::OptionRefused:
            //: %1 is the server, %2 the telnet option it refused.
            return PortError::tr(
                       "서버 %1이(가) %2을(를) 거부했습니다. RFC 2217 포트가 아니라면 "
                       "tcp://로 연결하십시오.")
                .arg(server, error.subject);
        case PortError::Kind::NoAnswer:
            //: %1 is the server, %2 the request it left unanswered.
            return PortError::tr("서버 %1이(가) %2에 응답하지 않았습니다.")
                .arg(server, error.subject);
        case PortError::Kind::SettingChanged:
            //: %1 is the server, %2 the setting asked for, %3 the one the server runs instead.
            return PortError::tr("서버 %1이(가) %2 대신 %3(으)로 설정했습니다.")
                .arg(server, error.subject, error.answer);
        case PortError::Kind::ProtocolError:
            return PortError::tr("서버 %1이(가) 텔넷 규약에 어긋나는 데이터를 보냈습니다%2.")
                .arg(server, reason);
        case PortError::Kind::DataBeforeNegotiation:
            //: %1 is the server's URL, %2 the most the port keeps, in MiB. An RFC 2217 port
            //: answers the telnet negotiation before the device's data flows.
            return PortError::tr(
                       "The server %1 sends data before the negotiation is done (more than %2 "
                       "MiB). If it is a raw TCP port, pin it as tcp:// instead.")
                .arg(server)
                .arg(PortTransport::kEarlyDataLimit >> 20);
        case PortError::Kind::AnswersNotRead:
            //: %1 is the server's URL.
            return PortError::tr(
                       "The server %1 sends telnet negotiation requests but does not read the "
                       "answers.")
                .arg(server);
        default:
            return QString();
    }
}

}  // namespace

bool PortError::Set(Kind newKind, int error) {
    kind = newKind;
    systemError = error;
    if (kind == Kind::PermissionDenied) {
        group = AccessGroupOfDevice(device);
    }
    return false;
}

PortError::Kind KindOfOpenError(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return PortError::Kind::PermissionDenied;
        case EBUSY:
        case EWOULDBLOCK:
            return PortError::Kind::Busy;
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case EIO:
            return PortError::Kind::DeviceGone;
        case ENOTTY:
        case EISDIR:
            return PortError::Kind::NotSerial;
        default:
            return PortError::Kind::Other;
    }
}

QString AccessGroupOfDevice(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || info.st_gid == 0 ||
        (info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) {
        return QString();
    }
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return QString();
    }
    return QString::fromLocal8Bit(found->gr_name);
}

QString DescribePortError(const PortError& error) {
    // In these texts %1 is the device path (or the server), and a %2 at a sentence's end the
    // system's reason in parentheses, or nothing.
    const QString reason = SystemReason(error.systemError);
    switch (error.kind) {
        case PortError::Kind::None:
            return QString();
        case PortError::Kind::NoSuchPort:
            return PortError::tr("이 컴퓨터에는 COM%1 포트가 없습니다.").arg(error.settings.port);
        case PortError::Kind::DeviceGone:
            return PortError::tr("장치 %1을(를) 찾을 수 없습니다. 분리되었을 수 있습니다%2.")
                .arg(error.device, reason);
        case PortError::Kind::LinkLost:
            if (IsUrlTarget(error.device)) {
                return PortError::tr("서버 %1과(와)의 연결이 끊어졌습니다%2.")
                    .arg(error.device, reason);
            }
            return PortError::tr("장치 %1이(가) 분리되었거나 상대편이 회선을 닫았습니다%2.")
                .arg(error.device, reason);
        case PortError::Kind::PermissionDenied:
            return PermissionText(error);
        case PortError::Kind::Busy:
            return PortError::tr("다른 프로그램이 장치 %1을(를) 사용하고 있습니다%2.")
                .arg(error.device, reason);
        case PortError::Kind::FramingRefused:
            return PortError::tr("장치가 통신 설정(%1)을 지원하지 않습니다%2.")
                .arg(FramingText(error.settings), reason);
        case PortError::Kind::SpeedRefused:
            return SpeedText(error);
        case PortError::Kind::NotSerial:
            return PortError::tr("%1은(는) 시리얼 장치가 아닙니다%2.").arg(error.device, reason);
        case PortError::Kind::Other:
            break;
        default:
            return NetworkText(error);
    }
    return PortError::tr("장치 %1을(를) 열 수 없습니다%2.").arg(error.device, reason);
}
