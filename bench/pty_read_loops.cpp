// How a reader should take a pseudo-terminal's bytes: four read loops on the slave of a fresh pty,
// side by side, for their rate and for what a hang-up leaves of the stream.
//
//   poll each read    poll(POLLIN), then one non-blocking read (the port's reader);
//   read on           after a read that brought bytes, read again at once; poll only on EAGAIN;
//   read on, held     as "read on", but the bytes of a read made without a poll count only once
//                     the next read finds the line still up (a hang-up drops them);
//   blocking read     read() on a blocking descriptor (the baseline of serial_throughput).
//
// Rate: 64 MiB per run, the four loops one after another in every round, so that a shared
// machine's swings reach all four alike; the figures are the medians of the rounds, also as a
// ratio to the blocking read of the same round.
//
// Hang-up: a writer floods 8 MiB and closes the master at once, while the loop still reads. The
// kernel then empties the line discipline's buffer; a read already under way may yet be handed
// bytes that came behind the emptied ones, and the stream has a gap before its end. A run is
// broken when what the loop took is not a prefix of what was sent.
//
// Usage: pty_read_loops [rounds, default 10] [hang-up floods per loop, default 100]

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Loop { PollEachRead, ReadOn, ReadOnHeld, Blocking };
constexpr Loop kLoops[] = {Loop::PollEachRead, Loop::ReadOn, Loop::ReadOnHeld, Loop::Blocking};
const char* const kNames[] = {"poll each read", "read on", "read on, held", "blocking read"};

uint8_t PatternAt(size_t i) {
    return static_cast<uint8_t>((i * 2654435761u) >> 13);
}

struct Pty {
    int master = -1;
    int slave = -1;

    explicit Pty(bool blocking) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            std::perror("posix_openpt");
            std::exit(1);
        }
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | (blocking ? 0 : O_NONBLOCK));
        termios tio{};
        ::tcgetattr(slave, &tio);
        ::cfmakeraw(&tio);
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ~Pty() {
        if (master >= 0) {
            ::close(master);
        }
        ::close(slave);
    }
    void CloseMaster() {
        ::close(master);
        master = -1;
    }
};

struct Run {
    std::vector<uint8_t> taken;
    double seconds = 0;
};

// Reads the slave with the given loop until want bytes came or the line hung up.
Run ReadWith(Loop loop, int fd, size_t want) {
    Run run;
    run.taken.reserve(want + 65536);
    std::vector<uint8_t> buffer(65536);
    std::vector<uint8_t> held;
    bool readOn = false;
    const Clock::time_point start = Clock::now();
    while (run.taken.size() < want) {
        const bool afterPoll = loop == Loop::PollEachRead || (loop != Loop::Blocking && !readOn);
        if (afterPoll) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, -1) < 0) {
                continue;
            }
        }
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            run.taken.insert(run.taken.end(), held.begin(), held.end());
            held.clear();
            readOn = false;
            continue;
        }
        if (n <= 0) {
            held.clear();  // hung up: what is held goes with the line
            break;
        }
        run.taken.insert(run.taken.end(), held.begin(), held.end());
        held.clear();
        if (loop == Loop::ReadOnHeld && !afterPoll) {
            held.assign(buffer.data(), buffer.data() + n);
        } else {
            run.taken.insert(run.taken.end(), buffer.data(), buffer.data() + n);
        }
        readOn = true;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return run;
}

// total bytes through a fresh pty; with hangUp the writer closes the master as soon as it has
// written them, otherwise once the loop has taken them all.
Run Flood(Loop loop, size_t total, bool hangUp) {
    Pty pty(loop == Loop::Blocking);
    std::vector<uint8_t> sent(total);
    for (size_t i = 0; i < total; ++i) {
        sent[i] = PatternAt(i);
    }
    std::atomic<bool> taken{false};
    std::thread writer([&] {
        for (size_t at = 0; at < total;) {
            const ssize_t n =
                ::write(pty.master, sent.data() + at, std::min<size_t>(total - at, 65536));
            if (n > 0) {
                at += static_cast<size_t>(n);
            } else if (errno != EINTR) {
                break;
            }
        }
        while (!hangUp && !taken.load()) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        pty.CloseMaster();
    });
    Run run = ReadWith(loop, pty.slave, total);
    taken = true;
    writer.join();
    if (run.taken.size() > total || !std::equal(run.taken.begin(), run.taken.end(), sent.begin())) {
        run.taken.clear();  // not a prefix of the stream
        run.seconds = -1;
    }
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int floods = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    constexpr size_t kRateBytes = 64u << 20;
    constexpr size_t kFloodBytes = 8u << 20;

    std::vector<double> rate[4];
    for (int round = 0; round < rounds; ++round) {
        for (Loop loop : kLoops) {
            const Run run = Flood(loop, kRateBytes, false);
            rate[static_cast<int>(loop)].push_back(
                run.seconds > 0 ? static_cast<double>(kRateBytes) / (1 << 20) / run.seconds : 0);
        }
    }
    std::printf("%d rounds of 64 MiB, %d hang-up floods of 8 MiB per loop\n\n", rounds, floods);
    std::printf("%-16s %10s %20s %16s %22s\n", "loop", "MiB/s", "ratio to blocking",
                "broken floods", "tail lost (mean bytes)");
    for (Loop loop : kLoops) {
        const int index = static_cast<int>(loop);
        std::vector<double> ratio;
        for (int round = 0; round < rounds; ++round) {
            ratio.push_back(rate[index][round] / rate[3][round]);
        }
        int broken = 0;
        double lost = 0;
        for (int flood = 0; flood < floods; ++flood) {
            const Run run = Flood(loop, kFloodBytes, true);
            broken += run.seconds < 0 ? 1 : 0;
            lost += run.seconds < 0 ? 0 : static_cast<double>(kFloodBytes - run.taken.size());
        }
        std::printf("%-16s %10.1f %20.2f %11d of %d %22.0f\n", kNames[index], Median(rate[index]),
                    Median(ratio), broken, floods, floods > broken ? lost / (floods - broken) : 0);
    }
    return 0;
}
