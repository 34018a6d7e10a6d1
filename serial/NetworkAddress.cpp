#include "NetworkAddress.h"

#include <arpa/inet.h>

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kMaxHostName = 253;
constexpr int kMaxLabel = 63;

std::optional<NetworkAddress> Refuse(QString* why, const QString& text) {
    if (why != nullptr) {
        *why = text;
    }
    return std::nullopt;
}

// Letters, digits and inner hyphens in labels of 1 ... 63 characters, the way host names are
// written (RFC 1123); a trailing dot for the root is allowed.
bool IsHostName(const QString& host) {
    QString name = host.endsWith(QLatin1Char('.')) ? host.chopped(1) : host;
    if (name.isEmpty() || name.size() > kMaxHostName) {
        return false;
    }
    static const QRegularExpression label(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\\z"));
    const QStringList labels = name.split(QLatin1Char('.'));
    for (const QString& part : labels) {
        if (part.size() > kMaxLabel || !label.match(part).hasMatch()) {
            return false;
        }
    }
    // All digits and dots is an IPv4 address or nothing ("1.2.3" is no host name).
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+\\z"));
    return !numeric.match(name).hasMatch();
}

bool IsIpv4(const QString& host) {
    // Digits and dots only, checked before inet_pton reads the text as a C string: a NUL would
    // end it early and let what follows pass unread.
    static const QRegularExpression dotted(QStringLiteral("^[0-9.]+\\z"));
    in_addr address{};
    return dotted.match(host).hasMatch() &&
           ::inet_pton(AF_INET, host.toLatin1().constData(), &address) == 1;
}

bool IsIpv6(const QString& host) {
    in6_addr address{};
    return ::inet_pton(AF_INET6, host.toLatin1().constData(), &address) == 1;
}

}  // namespace

QString NetworkAddress::Url() const {
    return (scheme == Scheme::Rfc2217 ? QStringLiteral("rfc2217://") : QStringLiteral("tcp://")) +
           HostAndPort();
}

QString NetworkAddress::HostAndPort() const {
    const QString shown = host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1:%2").arg(shown).arg(port);
}

bool IsUrlTarget(const QString& target) {
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return url.match(target).hasMatch();
}

std::optional<NetworkAddress> ParseNetworkAddress(const QString& target, QString* why) {
    static const QRegularExpression url(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://(.*)\\z"));
    const QRegularExpressionMatch parts = url.match(target);
    if (!parts.hasMatch()) {
        return Refuse(why, QStringLiteral("not a URL"));
    }
    NetworkAddress address;
    const QString scheme = parts.captured(1).toLower();
    if (scheme == QLatin1String("rfc2217")) {
        address.scheme = NetworkAddress::Scheme::Rfc2217;
    } else if (scheme == QLatin1String("tcp")) {
        address.scheme = NetworkAddress::Scheme::RawTcp;
    } else {
        return Refuse(why,
                      QStringLiteral("unknown scheme '%1' (rfc2217:// or tcp://)").arg(scheme));
    }
    // host:port, [v6]:port; a slash after the port is tolerated as URLs are often written so.
    static const QRegularExpression hostPort(
        QStringLiteral("^(?:\\[([0-9A-Fa-f:.]+)\\]|([^\\[\\]:/]+)):([0-9]{1,5})/?\\z"));
    const QRegularExpressionMatch location = hostPort.match(parts.captured(2));
    if (!location.hasMatch()) {
        return Refuse(why, QStringLiteral("expected host:port after '%1://'").arg(scheme));
    }
    const bool bracketed = location.hasCaptured(1);
    address.host = bracketed ? location.captured(1) : location.captured(2);
    if (bracketed ? !IsIpv6(address.host) : !(IsIpv4(address.host) || IsHostName(address.host))) {
        return Refuse(why, QStringLiteral("'%1' is no host name or address").arg(address.host));
    }
    const int port = location.captured(3).toInt();
    if (port < 1 || port > 65535 || location.captured(3).startsWith(QLatin1Char('0'))) {
        return Refuse(why,
                      QStringLiteral("port '%1' is not 1 ... 65535").arg(location.captured(3)));
    }
    address.port = static_cast<uint16_t>(port);
    return address;
}
