// module-sim: a virtual wireless UART module on a pseudo-terminal, registered in the port
// directory so that the terminal lists it as a COM port. Runs until SIGINT, SIGTERM or SIGHUP and
// takes its registration away when it ends.

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ModuleSimulator.h"
#include "PseudoTerminal.h"
#include "serial/PortDirectory.h"

namespace {

constexpr int kDefaultPort = 200;
// Answers that the terminal does not read are dropped beyond this, oldest first, so that a
// terminal that stopped reading cannot make the simulator grow without bound.
constexpr size_t kMaxPending = 1024 * 1024;

void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: module-sim [--port N]\n"
                 "Serves a simulated wireless module on a pseudo-terminal registered as COM<N>\n"
                 "(default %d) in %s.\n",
                 kDefaultPort, qPrintable(PortDirectory::DefaultMapDir()));
}

bool ParsePort(const char* text, int& port) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < PortDirectory::kFirstPort ||
        value > PortDirectory::kLastPort) {
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = kDefaultPort;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        const char* value = nullptr;
        if ((arg == "--port" || arg == "-p") && i + 1 < argc) {
            value = argv[++i];
        } else if (arg.rfind("--port=", 0) == 0) {
            value = argv[i] + 7;
        }
        if (value == nullptr || !ParsePort(value, port)) {
            std::fprintf(stderr, "module-sim: bad argument '%s' (port numbers are %d ... %d)\n",
                         argv[i], PortDirectory::kFirstPort, PortDirectory::kLastPort);
            Usage(stderr);
            return 2;
        }
    }

    // Signals arrive as readable data beside the port, so the loop ends cleanly between two
    // reads and the registration is always removed.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    const int signalFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::perror("module-sim: signalfd");
        return 1;
    }

    PseudoTerminal pty;
    std::string error;
    if (!pty.Open(error)) {
        std::fprintf(stderr, "module-sim: %s\n", error.c_str());
        return 1;
    }
    const QString mapDir = PortDirectory::DefaultMapDir();
    const QString device = QString::fromStdString(pty.SlavePath());
    QString pinError;
    if (!PortDirectory::Pin(mapDir, port, device, &pinError)) {
        std::fprintf(stderr, "module-sim: %s\n", qPrintable(pinError));
        return 1;
    }
    std::printf("module-sim: COM%d -> %s\n", port, pty.SlavePath().c_str());
    std::fflush(stdout);

    ModuleSimulator simulator;
    std::vector<uint8_t> buffer(64 * 1024);
    std::vector<uint8_t> pending;
    int status = 0;
    for (;;) {
        pollfd fds[2] = {
            {signalFd, POLLIN, 0},
            {pty.MasterFd(), static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::perror("module-sim: poll");
            status = 1;
            break;
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            (void)!::read(signalFd, &info, sizeof info);
            break;
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(pty.MasterFd(), buffer.data(), buffer.size());
            if (n > 0) {
                const std::vector<uint8_t> reply =
                    simulator.Feed(buffer.data(), static_cast<size_t>(n));
                pending.insert(pending.end(), reply.begin(), reply.end());
                if (pending.size() > kMaxPending) {
                    pending.erase(
                        pending.begin(),
                        pending.begin() + static_cast<ptrdiff_t>(pending.size() - kMaxPending));
                }
            }
        }
        if (!pending.empty()) {
            const ssize_t n = ::write(pty.MasterFd(), pending.data(), pending.size());
            if (n > 0) {
                pending.erase(pending.begin(), pending.begin() + n);
            }
        }
    }

    PortDirectory::Unpin(mapDir, port, device);
    return status;
}
