// The pin URL parser against any link target a user (or anyone with access to the map folder)
// may write.
//
// Input: the target, as UTF-8. Checked:
// - a target that is no URL is never an address, and a refused URL always says why;
// - an address is one of the two schemes, names a port 1 ... 65535 and a host that is a host
//   name or an IPv4 or IPv6 address (no white space, slash, at sign or bracket left in it), and
//   its own URL, written back, is read as the same address;
// - the scheme is the target's, in any case.

#include <QString>
#include <cstdio>
#include <cstdlib>

#include "Oracle.h"
#include "serial/NetworkAddress.h"

using fuzzing::Check;

namespace {

bool HasForbiddenCharacter(const QString& host) {
    for (const QChar c : host) {
        if (c.isSpace() || c == u'/' || c == u'@' || c == u'[' || c == u']' || c == u'?' ||
            c == u'#' || c.unicode() < 0x21 || c.unicode() > 0x7E) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    const QString target =
        QString::fromUtf8(reinterpret_cast<const char*>(input), static_cast<qsizetype>(size));
    QString why;
    const std::optional<NetworkAddress> address = ParseNetworkAddress(target, &why);
    if (!IsUrlTarget(target)) {
        Check(!address, "an address from a target that is no URL");
    }
    if (!address) {
        Check(!why.isEmpty(), "a refused target without a reason");
        return 0;
    }
    Check(address->port >= 1, "port 0");
    Check(!address->host.isEmpty(), "an empty host");
    Check(!HasForbiddenCharacter(address->host), "a host with a character no host has");
    const QString scheme = target.section(QStringLiteral("://"), 0, 0).toLower();
    Check(scheme == (address->scheme == NetworkAddress::Scheme::Rfc2217 ? QStringLiteral("rfc2217")
                                                                        : QStringLiteral("tcp")),
          "the scheme is not the target's");
    const QString url = address->Url();
    Check(IsUrlTarget(url), "the address's URL is no URL");
    const std::optional<NetworkAddress> again = ParseNetworkAddress(url);
    Check(again.has_value(), "the address's own URL is refused");
    Check(again->scheme == address->scheme && again->host == address->host &&
              again->port == address->port,
          "the address's own URL reads as another address");
    Check(url.endsWith(QStringLiteral(":%1").arg(address->port)), "the URL lacks the port");
    return 0;
}
