// module-sim: a virtual wireless UART module on a pseudo-terminal, registered in the port
// directory so that the terminal lists it as a COM port. Runs until SIGINT, SIGTERM or SIGHUP and
// takes its registration away when it ends; SIGUSR1 prints its registers.

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ModuleSimulator.h"
#include "PseudoTerminal.h"
#include "SimulatorOptions.h"
#include "platform/SettingsFile.h"
#include "serial/PortDirectory.h"
#include "wireless/ModuleSettings.h"

namespace {

// Answers that the terminal does not read are dropped beyond this, oldest first, so that a
// terminal that stopped reading cannot make the simulator grow without bound.
constexpr size_t kMaxPending = 1024 * 1024;

// Feed, TakeDue and the poll timeout all use this one clock. It is steady, so setting the system
// time neither hurries nor holds up a delayed answer.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The name it was started by: veltrix-module-sim once installed, module-sim in the build. Every
// line it prints begins with it, as a user who typed that name expects.
std::string& ProgramName() {
    static std::string name = "module-sim";
    return name;
}

const char* Name() {
    return ProgramName().c_str();
}

void PrintLine(const std::string& line) {
    std::printf("%s: %s\n", Name(), line.c_str());
    std::fflush(stdout);
}

QString TakenText(const QString& link, int port) {
    std::error_code notALink;
    // The error code keeps read_symlink from throwing; when link is no symbolic link the target
    // comes back empty, which selects the "not a link" text below.
    const QString target = QString::fromStdString(
        std::filesystem::read_symlink(QFile::encodeName(link).toStdString(), notALink).string());
    // Only a neighbouring number inside the allowed range, not one checked to be free.
    const int other = port < PortDirectory::kLastPort ? port + 1 : port - 1;
    return QCoreApplication::translate("module-sim",
                                       "%1 is there already (%2) and is not the simulator's; it "
                                       "stays. Choose another number with --port N, for example "
                                       "--port %3.")
        .arg(link, target.isEmpty() ? QCoreApplication::translate("module-sim", "not a link")
                                    : QStringLiteral("-> ") + target)
        .arg(other);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 0 && argv[0][0] != '\0') {
        ProgramName() = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString();
    }
    std::string error;
    bool help = false;
    bool version = false;
    std::optional<SimulatorOptions> parsed = ParseSimulatorOptions(
        std::vector<std::string>(argv + 1, argv + argc), error, help, version);
    if (help) {
        std::fputs(SimulatorUsage(ProgramName()).c_str(), stdout);
        return 0;
    }
    if (version) {
        // As the terminal prints its own: the two come from one build.
        std::printf("%s %s\n", Name(), VELTRIX_VERSION);
        return 0;
    }
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n%s", Name(), error.c_str(),
                     SimulatorUsage(ProgramName()).c_str());
        return 2;
    }
    SimulatorOptions options = *parsed;
    const int port = options.port;
    if (options.enableCode.empty()) {
        // The same enable code as the terminal's, from the same settings file.
        const ModuleSettings settings = ModuleSettings::Load();
        if (!settings.FileProblem().isEmpty()) {
            std::fprintf(stderr,
                         "%s: the settings file %s %s; give the enable code with "
                         "--enable-code\n",
                         Name(), qPrintable(settings.File().Path()),
                         qPrintable(settings.FileProblem()));
            return 2;
        }
        const std::optional<QByteArray> code = settings.EnableCode();
        if (!code) {
            std::fprintf(stderr, "%s: the enable code '%s' (%s in %s) is not %d hex byte pairs\n",
                         Name(), qPrintable(settings.EnableCodeText()),
                         ModuleSettings::kEnableCodeKey, qPrintable(platform::SettingsFilePath()),
                         ModuleSettings::kEnableCodeLength);
            return 2;
        }
        options.enableCode.assign(code->begin(), code->end());
    }

    // Signals arrive as readable data beside the port, so the loop ends cleanly between two
    // reads and the registration is always removed.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    sigaddset(&stopSignals, SIGUSR1);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    const int signalFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::fprintf(stderr, "%s: signalfd: %s\n", Name(), std::strerror(errno));
        return 1;
    }

    PseudoTerminal pty;
    if (!pty.Open(error)) {
        std::fprintf(stderr, "%s: %s\n", Name(), error.c_str());
        return 1;
    }
    const QString mapDir = PortDirectory::DefaultMapDir();
    const QString device = QString::fromStdString(pty.SlavePath());
    QString pinError;
    switch (PortDirectory::PinIfFree(mapDir, port, device, &pinError)) {
        case PortDirectory::NewPin::Made:
            break;
        case PortDirectory::NewPin::Replaced:
            // A simulator that was killed could not take its pin away; nobody else had it.
            std::fprintf(
                stderr, "%s: %s\n", Name(),
                qPrintable(QCoreApplication::translate(
                               "module-sim",
                               "%1 pointed to %2, which is gone (a simulator that was "
                               "killed left it behind); it now points to %3.")
                               .arg(mapDir + QLatin1Char('/') + PortDirectory::PortName(port),
                                    pinError, device)));
            break;
        case PortDirectory::NewPin::Taken:
            // Someone's pin (or another simulator) holds the number: leave it alone.
            std::fprintf(stderr, "%s: %s\n", Name(), qPrintable(TakenText(pinError, port)));
            return 2;
        case PortDirectory::NewPin::Failed:
            std::fprintf(stderr, "%s: %s\n", Name(), qPrintable(pinError));
            return 1;
    }
    std::printf("%s: COM%d -> %s\n", Name(), port, pty.SlavePath().c_str());
    std::fflush(stdout);

    ModuleSimulator simulator(options);
    std::vector<uint8_t> buffer(64 * 1024);
    std::vector<uint8_t> pending;
    int status = 0;
    for (;;) {
        const int64_t next = simulator.NextDueMs();
        const int timeout = next < 0 ? -1 : static_cast<int>(std::max<int64_t>(next - NowMs(), 0));
        pollfd fds[2] = {
            {signalFd, POLLIN, 0},
            {pty.MasterFd(), static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0}};
        if (::poll(fds, 2, timeout) < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::fprintf(stderr, "%s: poll: %s\n", Name(), std::strerror(errno));
            status = 1;
            break;
        }
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            (void)!::read(signalFd, &info, sizeof info);
            if (info.ssi_signo != SIGUSR1) {
                break;
            }
            PrintLine("state " + simulator.StateText());
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(pty.MasterFd(), buffer.data(), buffer.size());
            if (n > 0) {
                simulator.Feed(buffer.data(), static_cast<size_t>(n), NowMs());
            }
        }
        for (const std::string& line : simulator.TakeLog()) {
            PrintLine(line);
        }
        const std::vector<uint8_t> reply = simulator.TakeDue(NowMs());
        pending.insert(pending.end(), reply.begin(), reply.end());
        if (pending.size() > kMaxPending) {
            pending.erase(pending.begin(),
                          pending.begin() + static_cast<ptrdiff_t>(pending.size() - kMaxPending));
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
