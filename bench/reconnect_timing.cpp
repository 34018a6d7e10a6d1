// Reconnect Automatically, measured on the real main window (offscreen) and real
// pseudo-terminals:
//
//   (a) from a lost device's return (its new node made and its pin pointing to it) to the port
//       open again and the first byte the device sent on screen, over 100 losses and returns:
//       median and worst; the baseline is the same device opened and read straight (open(),
//       a poll and a read of its first byte) right after each return, in the same run;
//   (b) the program's CPU while it waits for a device that does not come back, over 60 s (or
//       the seconds given), against the CPU of the same window connected and idle for as long.
//
// Usage: reconnect_timing [cycles, default 100] [seconds to wait, default 60]

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/CPortSettingsDlg.h"
#include "app/CTerminalDlg.h"
#include "app/LineMenu.h"
#include "app/PortReconnect.h"
#include "platform/MessageBoxRecorder.h"
#include "serial/PortDirectory.h"
#include "support/BenchEnvironment.h"
#include "support/WindowConnect.h"
#include "tests/app/CTerminalDlgAccess.h"
#include "tools/module-sim/PseudoTerminal.h"

namespace {

constexpr int kPort = 9;
using Clock = std::chrono::steady_clock;

double ProcessCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool RunUntil(const std::function<bool()>& done, int deadlineMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < deadlineMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return done();
}

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<PseudoTerminal> NewDevice() {
    auto device = std::make_unique<PseudoTerminal>();
    std::string error;
    if (!device->Open(error)) {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", error.c_str());
        std::exit(1);
    }
    device->CloseSlave();
    return device;
}


// The first byte a plain open and read of the device's node gets: the baseline of (a).
double PlainOpenAndReadMs(const std::string& path, int master) {
    const Clock::time_point start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    (void)::write(master, "b", 1);
    pollfd wait{fd, POLLIN, 0};
    char byte = 0;
    const bool read = ::poll(&wait, 1, 1000) == 1 && ::read(fd, &byte, 1) == 1;
    ::close(fd);
    return read ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : -1;
}

double Percentile(std::vector<double> values, double fraction) {
    return bench::Percentile(std::move(values), fraction);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchEnvironment environment(argc, argv);
    const int cycles = std::max(1, argc > 1 ? std::atoi(argv[1]) : 100);
    const int waitSeconds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 60);
    const QString mapDir = PortDirectory::DefaultMapDir();
    const QString pin = mapDir + QStringLiteral("/COM%1").arg(kPort);

    platform::MessageBoxRecorder boxes;
    CTerminalDlg dlg;
    if (!dlg.Create()) {
        return 1;
    }
    dlg.show();
    bench::WaitExposed(dlg);
    CTerminalDlgAccess access(dlg);
    for (QAction* action : access.m_pLineMenu->Menu()->actions()) {
        if (action->text() == QStringLiteral("Reconnect Automatically")) {
            action->trigger();
        }
    }
    std::unique_ptr<PseudoTerminal> device = NewDevice();
    PortDirectory::Pin(mapDir, kPort, QString::fromStdString(device->SlavePath()));
    if (!bench::ConnectWindow(dlg, kPort)) {
        std::fprintf(stderr, "the window did not connect\n");
        return 1;
    }
    boxes.Clear();  // the connection's own box
    Clock::time_point found{};
    QObject::connect(dlg.findChild<PortReconnect*>(), &PortReconnect::DeviceBack,
                     [&] { found = Clock::now(); });
    std::vector<double> seen;
    auto waiting = [&] {
        return dlg.GetDlgItemText(IDC_STATUS_PORT) == QStringLiteral("Waiting…");
    };

    std::printf("reconnect timing: %d losses and returns of a pseudo-terminal pinned as COM%d\n",
                cycles, kPort);
    std::vector<double> back;
    std::vector<double> plain;
    int failed = 0;
    for (int i = 0; i < cycles; ++i) {
        device->CloseMaster();
        QFile::remove(pin);
        if (!RunUntil(waiting, 5000)) {
            ++failed;
            break;
        }
        RunFor(20);  // the window settles into its wait
        device = NewDevice();
        (void)::write(device->MasterFd(), "a", 1);  // said the moment the device is there
        const qsizetype before = access.m_rxView.TextLength();
        const Clock::time_point returned = Clock::now();
        PortDirectory::Pin(mapDir, kPort, QString::fromStdString(device->SlavePath()));
        const bool open =
            RunUntil(
                [&] { return access.m_bConnected != 0 && access.m_rxView.Text().endsWith("61 "); },
                5000) &&
            access.m_rxView.TextLength() > before;
        if (!open) {
            ++failed;
            continue;
        }
        back.push_back(std::chrono::duration<double, std::milli>(Clock::now() - returned).count());
        seen.push_back(std::chrono::duration<double, std::milli>(found - returned).count());
        // The baseline needs the node to itself: the window's open holds it exclusively, so the
        // same kind of device is made once more for it.
        auto other = NewDevice();
        plain.push_back(PlainOpenAndReadMs(other->SlavePath(), other->MasterFd()));
    }
    std::printf(
        "(a) return -> open and first byte shown: median %.2f ms, worst %.2f ms (%zu of %d); a "
        "plain open, poll and read of a fresh node: median %.3f ms, worst %.3f ms\n",
        Percentile(back, 0.5), Percentile(back, 1.0), back.size(), cycles, Percentile(plain, 0.5),
        Percentile(plain, 1.0));
    std::printf("    of which return -> seen by the window: median %.2f ms, worst %.2f ms\n",
                Percentile(seen, 0.5), Percentile(seen, 1.0));

    // (b) connected and idle, then waiting for a device that never returns.
    const double idleStart = ProcessCpuSeconds();
    RunFor(waitSeconds * 1000);
    const double idleCpu = ProcessCpuSeconds() - idleStart;
    device->CloseMaster();
    QFile::remove(pin);
    RunUntil(waiting, 5000);
    const double waitStart = ProcessCpuSeconds();
    RunFor(waitSeconds * 1000);
    const double waitCpu = ProcessCpuSeconds() - waitStart;
    std::printf(
        "(b) CPU over %d s: waiting for the port %.1f ms (%.3f %% of a core), connected and idle "
        "%.1f ms (%.3f %%)\n",
        waitSeconds, waitCpu * 1000, 100 * waitCpu / waitSeconds, idleCpu * 1000,
        100 * idleCpu / waitSeconds);
    std::printf("every return taken: %s; no box: %s\n", failed == 0 ? "yes" : "NO",
                boxes.Boxes().empty() ? "yes" : "NO");
    for (const auto& box : boxes.Boxes()) {
        std::printf("    box: %s\n", qPrintable(box.text));
    }
    dlg.DestroyWindow();
    return failed == 0 && boxes.Boxes().empty() ? 0 : 1;
}
