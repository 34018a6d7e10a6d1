// Send timing benchmark: how exactly the sending workers keep their pauses and what they cost
// while they wait. The shown main window is connected to a pseudo-terminal; the times are taken
// on the device side, by a thread that reads the other end and stamps every read.
//
//   (a) periodic sending of "01 02", period 10 ms;
//   (b) the same, period 100 ms;
//   (c) a list of 3 ticked packets, interval 5 ms (Periodic ticked with period 0, so the list
//       repeats and the interval is the only pause).
//
// For each: the gap between the starts of two transmissions against the pause plus the time of a
// transmission, which is measured in the same run as the mean cycle when the same packets go
// back to back with no pause (it includes the worker's hand-over to the window's thread; back to
// back, several transmissions come in one read, so single gaps say nothing there). The
// error is gap - (pause + transmission time): its median and 99th percentile as absolute values,
// and its signed median. Then the program's CPU time while a worker waits (process CPU over 2 s
// of a 3 s pause), as a share of one core.
//
// Baseline in the same run: the design's pause, v x 1800 turns each testing two stop flags and
// yielding the processor, for the same v on a thread of its own: its real length and its CPU.
// Targets: median error <= 1 ms, p99 <= 5 ms, CPU while waiting under 2 % of one core.
//
// Usage: send_timing [transmissions per case, default 300]

#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/CPortSettingsDlg.h"
#include "app/CTerminalDlg.h"
#include "platform/MessageBoxRecorder.h"
#include "serial/PortDirectory.h"
#include "support/BenchEnvironment.h"
#include "support/WindowConnect.h"
#include "tests/app/CTerminalDlgAccess.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPort = 7;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// --- the device side ----------------------------------------------------------------------

// Reads the far end of the line on its own thread and stamps each read; a pipe wakes it to end,
// so it spends nothing while nothing comes.
class DeviceClock {
public:
    explicit DeviceClock(int fd) {
        if (::pipe(m_stop) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        m_thread = std::thread([this, fd] { Run(fd); });
    }
    ~DeviceClock() {
        const char one = 1;
        (void)!::write(m_stop[1], &one, 1);
        m_thread.join();
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }
    // The times at which transmissions of size bytes began.
    std::vector<Clock::time_point> Starts(int size) const {
        std::lock_guard lock(m_mutex);
        std::vector<Clock::time_point> starts;
        long offset = 0;
        for (const auto& [time, count] : m_reads) {
            for (long at = offset; at < offset + count; ++at) {
                if (at % size == 0) {
                    starts.push_back(time);
                }
            }
            offset += count;
        }
        return starts;
    }
    long Bytes() const {
        std::lock_guard lock(m_mutex);
        long total = 0;
        for (const auto& read : m_reads) {
            total += read.second;
        }
        return total;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_reads.clear();
    }

private:
    void Run(int fd) {
        char buffer[4096];
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) <= 0) {
                continue;
            }
            if (fds[1].revents) {
                return;
            }
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            const Clock::time_point now = Clock::now();
            if (got > 0) {
                std::lock_guard lock(m_mutex);
                m_reads.emplace_back(now, got);
            }
        }
    }

    int m_stop[2] = {-1, -1};
    mutable std::mutex m_mutex;
    std::vector<std::pair<Clock::time_point, long>> m_reads;
    std::thread m_thread;
};

// --- driving the window ---------------------------------------------------------------------

// Runs the event loop until done holds, looking every 20 ms: the bench's own driving sleeps in
// the loop, so the CPU figures are the program's.
bool RunUntil(const std::function<bool()>& done, int deadlineMs) {
    QEventLoop loop;
    QTimer look;
    QElapsedTimer timer;
    timer.start();
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done() || timer.elapsed() > deadlineMs) {
            loop.quit();
        }
    });
    look.start(20);
    if (!done()) {
        loop.exec();
    }
    return done();
}

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}


struct Gaps {
    std::vector<double> gaps;  // ms
    double meanCycle = 0;      // ms from the first start to the last, over the gaps between
    double cpuShare = 0;       // process CPU over the case's wall time
};

// Sends until count transmissions of size bytes have reached the device; start and stop are the
// user's clicks that begin and end the sending.
Gaps Measure(DeviceClock& device, int size, int count, const std::function<void()>& start,
             const std::function<void()>& stop, const std::function<bool()>& ended) {
    device.Clear();
    const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const Clock::time_point wall0 = Clock::now();
    start();
    const bool complete = RunUntil([&] { return device.Bytes() >= long(size) * count; }, 120000);
    const double cpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const double wall = Ms(Clock::now() - wall0);
    stop();
    if (!complete || !RunUntil(ended, 10000)) {
        std::fprintf(stderr, "send_timing: the sending did not %s\n",
                     complete ? "end" : "deliver its transmissions");
        std::exit(1);
    }
    RunFor(50);  // a transmission under way at the stop
    Gaps result;
    const std::vector<Clock::time_point> starts = device.Starts(size);
    const std::size_t used = std::min<std::size_t>(starts.size(), count);
    for (std::size_t i = 1; i < used; ++i) {
        result.gaps.push_back(Ms(starts[i] - starts[i - 1]));
    }
    result.meanCycle = used > 1 ? Ms(starts[used - 1] - starts[0]) / double(used - 1) : 0;
    result.cpuShare = cpu / wall;
    return result;
}

class Sender {
public:
    Sender(CTerminalDlg& dlg, DeviceClock& device) : m_dlg(dlg), m_device(device) {}

    Gaps Periodic(int periodMs, int count) {
        m_dlg.Item<QRadioButton>(IDC_TX_HEX)->click();
        CTerminalDlgAccess(m_dlg).m_txEdit.setText(QStringLiteral("01 02"));
        m_dlg.SetDlgItemText(IDC_PERIOD_MS, QString::number(periodMs));
        auto* periodic = m_dlg.Item<QCheckBox>(IDC_PERIODIC);
        return Measure(
            m_device, 2, count, [&] { periodic->click(); }, [&] { periodic->click(); },
            [&] { return !CTerminalDlgAccess(m_dlg).m_periodicSending.IsRunning(); });
    }

    Gaps List(int intervalMs, int count) {
        auto* multiData = m_dlg.Item<QCheckBox>(IDC_MULTI_DATA);
        multiData->click();
        CXListCtrl& list = CTerminalDlgAccess(m_dlg).m_list;
        for (const char* packet : {"0A ", "0B ", "0C "}) {
            const int row = list.InsertItem(list.GetItemCount(), QString());
            list.SetItemText(row, 0, QStringLiteral("HEX"));
            list.SetItemText(row, 1, QString::fromLatin1(packet));
            list.SetCheckbox(row, 2, 1);
        }
        m_dlg.SetDlgItemText(IDC_MULTI_INTERVAL_MS, QString::number(intervalMs));
        m_dlg.SetDlgItemText(IDC_PERIOD_MS, QStringLiteral("0"));
        m_dlg.Item<QCheckBox>(IDC_PERIODIC)->click();  // the list repeats
        auto* send = m_dlg.Item<QPushButton>(IDC_SEND);
        const Gaps gaps = Measure(
            m_device, 1, count, [&] { send->click(); }, [&] { send->click(); },
            [&] { return send->text() == QStringLiteral("SEND"); });
        for (int row = list.GetItemCount() - 1; row >= 0; --row) {
            list.DeleteItem(row);
        }
        multiData->click();
        return gaps;
    }

    // Process CPU while the periodic worker sits in a 3 s pause, as a share of one core.
    double WaitingCpu() {
        CTerminalDlgAccess(m_dlg).m_txEdit.setText(QStringLiteral("01"));
        m_dlg.SetDlgItemText(IDC_PERIOD_MS, QStringLiteral("3000"));
        m_device.Clear();
        auto* periodic = m_dlg.Item<QCheckBox>(IDC_PERIODIC);
        periodic->click();
        RunUntil([&] { return m_device.Bytes() >= 1; }, 10000);
        RunFor(300);
        const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const Clock::time_point wall0 = Clock::now();
        RunFor(2000);
        const double share = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / Ms(Clock::now() - wall0);
        periodic->click();
        RunUntil([&] { return !CTerminalDlgAccess(m_dlg).m_periodicSending.IsRunning(); }, 10000);
        return share;
    }

private:
    CTerminalDlg& m_dlg;
    DeviceClock& m_device;
};

// --- the baseline: the design's pause -------------------------------------------------------

struct YieldPause {
    double lengthMs = 0;  // median real length
    double cpuShare = 0;  // CPU of its thread over its wall time
};

YieldPause MeasureYieldPause(int v, int repeats) {
    std::atomic<int> running{1};
    std::atomic<int> connected{1};
    std::vector<double> lengths;
    double cpu = 0;
    double wall = 0;
    for (int r = 0; r < repeats; ++r) {
        std::thread pause([&] {
            const double cpu0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            const Clock::time_point start = Clock::now();
            for (int turn = 0; turn < v * 1800; ++turn) {
                if (!running || !connected) {
                    break;
                }
                sched_yield();  // the desktop's zero-length sleep
            }
            const double length = Ms(Clock::now() - start);
            lengths.push_back(length);
            wall += length;
            cpu += CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        });
        pause.join();
    }
    return {bench::Percentile(lengths, 0.5), cpu / wall};
}

// --- report ---------------------------------------------------------------------------------

struct Row {
    const char* name;
    int pauseMs;
    Gaps gaps;
    double transmissionMs;
    YieldPause baseline;
};

bool Report(const Row& row) {
    std::vector<double> errors;
    std::vector<double> signedErrors;
    for (double gap : row.gaps.gaps) {
        const double error = gap - (row.pauseMs + row.transmissionMs);
        signedErrors.push_back(error);
        errors.push_back(std::abs(error));
    }
    const double median = bench::Percentile(errors, 0.5);
    const double p99 = bench::Percentile(errors, 0.99);
    std::printf(
        "%s: %zu gaps, transmission %.3f ms; gap error median %.3f ms, p99 %.3f ms, "
        "signed median %+.3f ms; process CPU while sending %.2f %% of a core\n",
        row.name, row.gaps.gaps.size(), row.transmissionMs, median, p99,
        bench::Percentile(signedErrors, 0.5), row.gaps.cpuShare * 100);
    const double baselineError = std::abs(row.baseline.lengthMs - row.pauseMs);
    std::printf(
        "    baseline (v x 1800 yields, v = %d): real pause %.3f ms (%.3f x v), error %.3f ms, "
        "CPU %.1f %% of a core; median error ratio timed wait / yield loop %.4f\n",
        row.pauseMs, row.baseline.lengthMs, row.baseline.lengthMs / row.pauseMs, baselineError,
        row.baseline.cpuShare * 100, median / std::max(baselineError, 1e-6));
    return median <= 1.0 && p99 <= 5.0;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchEnvironment environment(argc, argv);
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;

    int master = -1;
    int slave = -1;
    char name[128];
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    PortDirectory::Pin(PortDirectory::DefaultMapDir(), kPort, QString::fromLocal8Bit(name));

    MessageBoxRecorder boxes;
    int result = 0;
    {
        DeviceClock device(master);
        CTerminalDlg dlg;
        dlg.Create();
        dlg.show();
        if (!bench::ConnectWindow(dlg, kPort)) {
            std::fprintf(stderr, "send_timing: cannot connect to COM%d\n", kPort);
            return 1;
        }
        // The machine's load says how far the figures are the program's and how far the
        // scheduler's: both pauses depend on it.
        QFile loadavg(QStringLiteral("/proc/loadavg"));
        const QByteArray load =
            loadavg.open(QIODevice::ReadOnly) ? loadavg.readLine().trimmed() : QByteArray("?");
        std::printf(
            "send timing: the shown main window on a pseudo-terminal, times taken on the device "
            "side, %d transmissions a case, platform %s, %u processors, load %s\n",
            count, qPrintable(QGuiApplication::platformName()), std::thread::hardware_concurrency(),
            load.constData());
        std::fflush(stdout);

        Sender sender(dlg, device);
        // The time of one transmission, hand-over included: the same packets back to back.
        const double periodicTx = sender.Periodic(0, 10 * count).meanCycle;
        const double listTx = sender.List(0, 10 * count).meanCycle;
        std::vector<Row> rows = {
            {"(a) periodic, period 10 ms", 10, sender.Periodic(10, count), periodicTx, {}},
            {"(b) periodic, period 100 ms",
             100,
             sender.Periodic(100, std::min(count, 60)),
             periodicTx,
             {}},
            {"(c) 3-packet list, interval 5 ms", 5, sender.List(5, count), listTx, {}},
        };
        const double waitingCpu = sender.WaitingCpu();

        rows[0].baseline = MeasureYieldPause(10, 20);
        rows[1].baseline = MeasureYieldPause(100, 5);
        rows[2].baseline = MeasureYieldPause(5, 40);
        bool met = true;
        for (const Row& row : rows) {
            met = Report(row) && met;
        }
        std::printf(
            "CPU while a worker waits (3 s pause, process CPU over 2 s): %.3f %% of a core; "
            "the yield loop's: %.1f %%, ratio %.5f\n",
            waitingCpu * 100, rows[1].baseline.cpuShare * 100,
            waitingCpu / std::max(rows[1].baseline.cpuShare, 1e-9));
        met = met && waitingCpu < 0.02;
        std::printf("targets (median <= 1 ms, p99 <= 5 ms, waiting CPU < 2 %%): %s\n",
                    met ? "met" : "NOT met");
        result = met ? 0 : 2;
        dlg.DestroyWindow();
    }
    PortDirectory::Unpin(PortDirectory::DefaultMapDir(), kPort, QString::fromLocal8Bit(name));
    ::close(slave);
    ::close(master);
    return result;
}
