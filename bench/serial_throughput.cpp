// Receive throughput: bytes per second from a pseudo-terminal through CComPort to a handler on the
// user-interface thread, with a plain handler and with one that sleeps 5 ms per block (a busy
// window). Every byte is checked against the sent sequence: lost, duplicated or reordered bytes
// show as errors. The baseline is plain read() from the same kind of pseudo-terminal in the same
// run, without the delivery path.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "serial/CComPort.h"
#include "serial/PortDirectory.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 240;
constexpr double kMiB = 1024.0 * 1024.0;

// The sent sequence repeats after a period that is no multiple of any block size, so a block
// delivered twice or out of place never matches by accident.
class Sequence {
public:
    static constexpr size_t kPeriod = 8 * 1024 * 1024 + 7;
    Sequence() : m_bytes(kPeriod) {
        uint32_t seed = 0x12345678;
        for (uint8_t& byte : m_bytes) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
    }
    uint8_t At(uint64_t index) const { return m_bytes[index % kPeriod]; }
    const uint8_t* Data(uint64_t index) const { return m_bytes.data() + index % kPeriod; }
    size_t ContiguousFrom(uint64_t index) const { return kPeriod - index % kPeriod; }

private:
    std::vector<uint8_t> m_bytes;
};

const Sequence& TheSequence() {
    static const Sequence sequence;
    return sequence;
}

struct Pty {
    int master = -1;
    int slave = -1;
    QString slavePath;
    Pty() {
        char name[128];
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&master, &slave, name, &raw, nullptr) != 0) {
            std::perror("openpty");
            std::exit(1);
        }
        slavePath = QString::fromLocal8Bit(name);
    }
    ~Pty() {
        ::close(slave);
        ::close(master);
    }
};

// Writes total bytes of the sequence to fd as fast as the line takes them.
void WriteSequence(int fd, uint64_t total, Clock::time_point* finished) {
    const Sequence& sequence = TheSequence();
    uint64_t sent = 0;
    while (sent < total) {
        const size_t chunk =
            std::min<uint64_t>({total - sent, sequence.ContiguousFrom(sent), 65536});
        const ssize_t n = ::write(fd, sequence.Data(sent), chunk);
        if (n > 0) {
            sent += static_cast<uint64_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            std::perror("write");
            break;
        }
    }
    *finished = Clock::now();
}

class ThroughputReceiver : public RxReceiver {
public:
    ThroughputReceiver(uint64_t expected, int sleepMsPerBlock, QEventLoop& loop)
        : m_expected(expected), m_sleepMs(sleepMsPerBlock), m_loop(loop) {}

    uint64_t m_received = 0;
    uint64_t m_errors = 0;
    uint64_t m_blocks = 0;
    int m_largest = 0;
    Clock::time_point m_done;

    int OnRxData(const uint8_t* bytes, int count) override {
        const Sequence& sequence = TheSequence();
        // Byte by byte, as the terminal's receive handler works.
        for (int i = 0; i < count; ++i) {
            if (bytes[i] != sequence.At(m_received + i)) {
                ++m_errors;
            }
        }
        m_received += static_cast<uint64_t>(count);
        ++m_blocks;
        m_largest = std::max(m_largest, count);
        if (m_sleepMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_sleepMs));
        }
        if (m_received >= m_expected) {
            m_done = Clock::now();
            m_loop.quit();
        }
        return count;
    }

private:
    uint64_t m_expected;
    int m_sleepMs;
    QEventLoop& m_loop;
};

struct Result {
    double seconds = 0;
    double writerSeconds = 0;
    uint64_t received = 0;
    uint64_t errors = 0;
    uint64_t blocks = 0;
    int largest = 0;
};

Result RunThroughPort(const QString& mapDir, uint64_t total, int sleepMsPerBlock) {
    Pty pty;
    PortDirectory::Pin(mapDir, kPort, pty.slavePath);
    QEventLoop loop;
    ThroughputReceiver receiver(total, sleepMsPerBlock, loop);
    CComPort port;
    if (port.Open(&receiver, {kPort, 8, NOPARITY, ONESTOPBIT, 115200}) != 1) {
        std::fprintf(stderr, "cannot open COM%d\n", kPort);
        std::exit(1);
    }
    port.StartReceiveThread();
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);  // a broken path ends the run too

    Clock::time_point writerDone;
    const Clock::time_point start = Clock::now();
    std::thread writer(WriteSequence, pty.master, total, &writerDone);
    loop.exec();
    writer.join();
    port.Close();
    PortDirectory::Unpin(mapDir, kPort, pty.slavePath);

    Result result;
    const Clock::time_point end = receiver.m_received >= total ? receiver.m_done : Clock::now();
    result.seconds = std::chrono::duration<double>(end - start).count();
    result.writerSeconds = std::chrono::duration<double>(writerDone - start).count();
    result.received = receiver.m_received;
    result.errors = receiver.m_errors;
    result.blocks = receiver.m_blocks;
    result.largest = receiver.m_largest;
    return result;
}

// The baseline: a thread that reads the slave itself with large reads and checks the order.
Result RunRawRead(uint64_t total) {
    Pty pty;
    ::fcntl(pty.slave, F_SETFL, ::fcntl(pty.slave, F_GETFL) | O_NONBLOCK);
    Result result;
    Clock::time_point writerDone;
    const Clock::time_point start = Clock::now();
    std::thread writer(WriteSequence, pty.master, total, &writerDone);
    const Sequence& sequence = TheSequence();
    std::vector<uint8_t> buffer(65536);
    while (result.received < total) {
        pollfd fd{pty.slave, POLLIN, 0};
        if (::poll(&fd, 1, 10000) <= 0) {
            break;
        }
        const ssize_t n = ::read(pty.slave, buffer.data(), buffer.size());
        if (n <= 0) {
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[static_cast<size_t>(i)] !=
                sequence.At(result.received + static_cast<uint64_t>(i))) {
                ++result.errors;
            }
        }
        result.received += static_cast<uint64_t>(n);
        ++result.blocks;
        result.largest = std::max(result.largest, static_cast<int>(n));
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    writer.join();
    result.writerSeconds = std::chrono::duration<double>(writerDone - start).count();
    return result;
}

void Print(const char* name, uint64_t total, const Result& r) {
    const double rate = static_cast<double>(r.received) / kMiB / r.seconds;
    std::printf(
        "%-34s %8.1f MiB in %6.3f s = %8.2f MiB/s   lost %llu, order errors %llu, "
        "blocks %llu (largest %d), line drained after %.3f s\n",
        name, static_cast<double>(total) / kMiB, r.seconds, rate,
        static_cast<unsigned long long>(total - std::min(total, r.received)),
        static_cast<unsigned long long>(r.errors), static_cast<unsigned long long>(r.blocks),
        r.largest, r.writerSeconds);
}

double Rate(const Result& r) {
    return static_cast<double>(r.received) / kMiB / r.seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // A device map of the run's own, so the user's real map is never touched.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString mapDir = PortDirectory::DefaultMapDir();
    (void)TheSequence();  // built before any clock runs

    const uint64_t plainTotal = 256ull << 20;
    const uint64_t slowTotal = 4ull << 20;

    std::printf(
        "serial receive throughput (pseudo-terminal -> CComPort -> handler on the UI thread)\n");
    const Result baseline = RunRawRead(plainTotal);
    Print("baseline: read() on the pty", plainTotal, baseline);
    const Result plain = RunThroughPort(mapDir, plainTotal, 0);
    Print("(a) CComPort, plain handler", plainTotal, plain);
    const Result slow = RunThroughPort(mapDir, slowTotal, 5);
    Print("(b) CComPort, handler sleeps 5 ms", slowTotal, slow);

    std::printf("\nratio (a) / baseline: %.2f\n", Rate(plain) / Rate(baseline));
    std::printf(
        "(b) is bounded by the handler: 4096 bytes per 5 ms = %.2f MiB/s at most; the line\n"
        "    was drained at %.2f MiB/s meanwhile (the reader never waits for the window)\n",
        4096.0 / 0.005 / kMiB, static_cast<double>(slowTotal) / kMiB / slow.writerSeconds);
    const bool complete = plain.received == plainTotal && slow.received == slowTotal &&
                          plain.errors == 0 && slow.errors == 0;
    const bool fastEnough = Rate(plain) >= 20.0;
    std::printf("target >= 20 MiB/s with no loss: %s\n", complete && fastEnough ? "met"
                                                         : complete ? "NOT met (too slow)"
                                                                    : "NOT met (loss)");
    return complete ? 0 : 1;
}
