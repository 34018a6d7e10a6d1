#pragma once
// A serial port on another machine, named by the URL a pinning link points to:
//
//   rfc2217://host:port   a telnet port of ser2net (or another access server) that takes the line
//                         settings through the COM-PORT-OPTION of RFC 2217
//   tcp://host:port       a raw TCP port: bytes as they are, the line set up by the server
//
// host is a DNS name, an IPv4 address or an IPv6 address in brackets; port is 1 ... 65535. Nothing
// else is accepted (no user, path, query or spaces): the target comes from a file anyone with
// access to the map folder can write, and it is checked before a name reaches the resolver.

#include <QString>
#include <cstdint>
#include <optional>

struct NetworkAddress {
    enum class Scheme { Rfc2217, RawTcp };

    Scheme scheme = Scheme::RawTcp;
    QString host;  // without the brackets of an IPv6 address
    uint16_t port = 0;

    // "rfc2217://lab-pi:3333", brackets put back around an IPv6 host.
    QString Url() const;
    // "lab-pi:3333", "[::1]:3333": what the user reads in a reason.
    QString HostAndPort() const;
};

// Whether target is written as a URL ("scheme://..."), which no device path is.
bool IsUrlTarget(const QString& target);

// The address a URL target names, or nothing with why (in plain words) when it is malformed.
std::optional<NetworkAddress> ParseNetworkAddress(const QString& target, QString* why = nullptr);
