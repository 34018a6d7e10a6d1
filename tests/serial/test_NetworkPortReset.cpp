// A network port whose server goes away while the program writes: the writes fail and say so,
// and none raises SIGPIPE (this test program keeps the signal's default action, which would end
// it). The server resets the connection, or closes it without reading, and the program writes
// on into it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <future>

#include "serial/CComPort.h"
#include "support/LoopbackListener.h"
#include "support/QtTestApp.h"
#include "support/RxRecorder.h"
#include "support/TempPortMap.h"

namespace {

constexpr int kPort = 162;

struct ServerEnd {
    const char* name;
    bool reset;  // a reset (SO_LINGER 0), or an orderly close without reading
};

class NetworkPortResetTest : public testing::TestWithParam<ServerEnd> {};

TEST_P(NetworkPortResetTest, WritesIntoAConnectionTheServerEndedFailWithoutASignal) {
    struct sigaction pipeAction {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &pipeAction), 0);
    ASSERT_EQ(pipeAction.sa_handler, SIG_DFL);

    LoopbackListener listener(1);
    TempPortMap map;
    map.Pin(kPort, listener.Url("tcp"));
    std::atomic<bool> stop{false};
    std::promise<void> opened;
    // The server takes the client and ends the connection once the port is open (an end during
    // the open is a refusal, which the open reports itself).
    auto server = std::async(std::launch::async, [&, open = opened.get_future()] {
        const int client = listener.Accept(stop);
        if (client < 0) {
            return false;
        }
        open.wait_for(std::chrono::seconds(10));
        if (GetParam().reset) {
            const linger abort{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        ::close(client);
        return true;
    });
    RxRecorder window;
    CComPort port;
    ASSERT_EQ(port.Open(&window, PortSettings{kPort, 8, NOPARITY, ONESTOPBIT, 115200}), 1)
        << DescribePortError(port.LastError()).toStdString();
    opened.set_value();
    ASSERT_TRUE(server.get());

    // The first writes may still go into the socket's buffer; the kernel answers them with a
    // reset, and the writes after it find the connection broken.
    const QByteArray bytes(1000, 'x');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int written = 0;
    do {
        written = port.Write(reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<int>(bytes.size()));
    } while (written == bytes.size() && std::chrono::steady_clock::now() < deadline);
    EXPECT_LT(written, bytes.size());
    port.Close();
    stop = true;
}

INSTANTIATE_TEST_SUITE_P(ServerEnds, NetworkPortResetTest,
                         testing::Values(ServerEnd{"Reset", true},
                                         ServerEnd{"ClosedWithoutReading", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
