#include <gtest/gtest.h>

#include "serial/NetworkAddress.h"

namespace {

using Scheme = NetworkAddress::Scheme;

struct Good {
    const char* target;
    Scheme scheme;
    const char* host;
    uint16_t port;
    const char* url;  // as Url() writes it back
};

TEST(NetworkAddress, AcceptsHostNamesAddressesAndPorts) {
    const Good cases[] = {
        {"rfc2217://lab-pi:3333", Scheme::Rfc2217, "lab-pi", 3333, "rfc2217://lab-pi:3333"},
        {"tcp://lab-pi:3333", Scheme::RawTcp, "lab-pi", 3333, "tcp://lab-pi:3333"},
        {"RFC2217://Rack-7.lab.example:1", Scheme::Rfc2217, "Rack-7.lab.example", 1,
         "rfc2217://Rack-7.lab.example:1"},
        {"rfc2217://192.168.1.20:65535", Scheme::Rfc2217, "192.168.1.20", 65535,
         "rfc2217://192.168.1.20:65535"},
        {"tcp://[::1]:2000", Scheme::RawTcp, "::1", 2000, "tcp://[::1]:2000"},
        {"tcp://[fe80::1:2]:2000/", Scheme::RawTcp, "fe80::1:2", 2000, "tcp://[fe80::1:2]:2000"},
        {"tcp://host.:2000", Scheme::RawTcp, "host.", 2000, "tcp://host.:2000"},
        {"tcp://3com:23", Scheme::RawTcp, "3com", 23, "tcp://3com:23"},
    };
    for (const Good& c : cases) {
        QString why;
        const std::optional<NetworkAddress> address = ParseNetworkAddress(c.target, &why);
        ASSERT_TRUE(address.has_value()) << c.target << ": " << why.toStdString();
        EXPECT_EQ(address->scheme, c.scheme) << c.target;
        EXPECT_EQ(address->host, QString::fromLatin1(c.host)) << c.target;
        EXPECT_EQ(address->port, c.port) << c.target;
        EXPECT_EQ(address->Url(), QString::fromLatin1(c.url)) << c.target;
        EXPECT_TRUE(IsUrlTarget(c.target)) << c.target;
    }
}

TEST(NetworkAddress, RefusesWhatIsNoHostAndPortWithAReason) {
    const char* const cases[] = {
        "http://lab-pi:80",          // a scheme of no serial server
        "rfc2217://lab-pi",          // no port
        "rfc2217://lab-pi:",         // empty port
        "rfc2217://:3333",           // no host
        "rfc2217://lab-pi:0",        // port 0
        "rfc2217://lab-pi:65536",    // beyond 16 bits
        "rfc2217://lab-pi:03333",    // leading zero
        "rfc2217://lab-pi:+333",     // sign
        "rfc2217://lab pi:3333",     // a space
        "rfc2217://-lab:3333",       // label starts with a hyphen
        "rfc2217://lab-:3333",       // label ends with one
        "rfc2217://a..b:3333",       // empty label
        "rfc2217://user@lab-pi:33",  // a user
        "rfc2217://lab-pi:33/x",     // a path
        "rfc2217://lab-pi:33?q",     // a query
        "rfc2217://lab_pi:3333",     // underscore
        "rfc2217://1.2.3:3333",      // neither an IPv4 address nor a name
        "rfc2217://256.1.1.1:3333",  // no IPv4 address
        "tcp://::1:2000",            // IPv6 without brackets
        "tcp://[lab-pi]:2000",       // brackets around a name
        "tcp://[::g]:2000",          // no IPv6 address
        "tcp://lab-pi:2000\n",       // a line break
        "tcp://l\xc3\xa4"
        "b:2000",  // not ASCII
    };
    for (const char* target : cases) {
        QString why;
        EXPECT_FALSE(ParseNetworkAddress(QString::fromUtf8(target), &why).has_value()) << target;
        EXPECT_FALSE(why.isEmpty()) << target;
    }
    // A NUL after an address (found by fuzz_network_address): the system reads the host as a C
    // string, and what follows the NUL must not pass unread.
    for (const QString& host : {QStringLiteral("10.1.2.3"), QStringLiteral("lab-pi")}) {
        QString target = QStringLiteral("tcp://") + host + QChar(0) + QStringLiteral("x:2000");
        EXPECT_FALSE(ParseNetworkAddress(target).has_value()) << host.toStdString();
    }
    const std::string longLabel(64, 'a');
    EXPECT_FALSE(ParseNetworkAddress(QString::fromStdString("tcp://" + longLabel + ":1")));
    const std::string longName = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                                 std::string(63, 'c') + "." + std::string(63, 'd');  // 255
    EXPECT_FALSE(ParseNetworkAddress(QString::fromStdString("tcp://" + longName + ":1")));
    EXPECT_TRUE(ParseNetworkAddress(QString::fromStdString("tcp://" + longName.substr(2) + ":1")));
}

TEST(NetworkAddress, DevicePathsAreNoUrls) {
    for (const char* path :
         {"/dev/ttyUSB0", "../dev/pts/3", "/dev/serial/by-id/usb-FT232R:x", "ttyS0", "", "://x"}) {
        EXPECT_FALSE(IsUrlTarget(path)) << path;
    }
}

}  // namespace
