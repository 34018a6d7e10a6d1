#pragma once
// A raw TCP port of a serial server (tcp://host:port, ser2net's "tcp" accepter): the bytes of the
// line as they are, both ways. The line settings are the server's (its configuration sets them);
// the dialog's settings do not reach the device.
//
// ser2net takes a second user's connection and then refuses it in words ("Port already in use")
// before it closes. Open therefore watches the new connection for a moment: a server that closes
// it at once has refused it, and the user hears why; what a device sends meanwhile is kept (up to
// the port's queue cap, which ends the watch: a refusal is a few words).

#include "NetworkAddress.h"
#include "PortTransport.h"
#include "TcpConnection.h"

class TcpTransport : public PortTransport {
public:
    explicit TcpTransport(NetworkAddress address) : m_address(std::move(address)) {}

    bool Open(const QString& device, const PortSettings& settings, PortError& error) override;
    bool OpensOverNetwork() const override { return true; }
    void SetCancel(int cancelFd) override { m_connection.SetCancel(cancelFd); }
    int Descriptor() const override { return m_connection.Descriptor(); }
    bool Read(std::vector<uint8_t>& data, LinkEnd& end) override;
    int Write(const uint8_t* bytes, int count, Deadline deadline, LinkEnd& end) override;
    std::vector<uint8_t> TakeEarlyData() override;

private:
    NetworkAddress m_address;
    TcpConnection m_connection;
    std::vector<uint8_t> m_earlyData;
};
