// The far end of bench/program_cold.sh: a file's bytes written into a fresh pseudo-terminal as
// fast as its line takes them, either to this program's own plain read loop (the baseline) or to
// whoever opens the slave end through a link (the real program, as a pinned port).
//
//   pty_flood plain FILE            the rate of a blocking read() loop on the slave, in MiB/s
//   pty_flood feed FILE LINK DIR    links the slave as LINK, creates DIR/ready, waits for DIR/go,
//                                   writes FILE, writes DIR/started (the moment the first write
//                                   began, CLOCK_MONOTONIC nanoseconds) and DIR/written, and
//                                   keeps the line open until DIR/stop exists
//
// Both write from a thread of their own in blocks of 64 KiB; the slave is raw, as the port opens
// it. The plain read checks nothing but the count: the window's own checks are elsewhere.

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int64_t NowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

std::vector<char> ReadWhole(const char* path) {
    std::vector<char> data;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return data;
    }
    char block[1 << 16];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) {
        data.insert(data.end(), block, block + count);
    }
    std::fclose(file);
    return data;
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

void Touch(const std::string& path, const std::string& text = {}) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file != nullptr) {
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
}

void WriteAll(int fd, const std::vector<char>& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t wrote = ::write(fd, data.data() + done, std::min<size_t>(65536, data.size() - done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            std::perror("write");
            return;
        }
        done += static_cast<size_t>(wrote);
    }
}

bool OpenRawPair(int& master, int& slave) {
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return false;
    }
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    return true;
}

int Plain(const std::vector<char>& data) {
    int master, slave;
    if (!OpenRawPair(master, slave)) {
        return 1;
    }
    std::vector<char> block(1 << 16);
    size_t got = 0;
    const int64_t start = NowNs();
    std::thread writer([&] { WriteAll(master, data); });
    while (got < data.size()) {
        const ssize_t count = ::read(slave, block.data(), block.size());
        if (count <= 0) {
            break;
        }
        got += static_cast<size_t>(count);
    }
    const int64_t end = NowNs();
    writer.join();
    if (got != data.size()) {
        std::fprintf(stderr, "plain read: %zu of %zu bytes\n", got, data.size());
        return 1;
    }
    std::printf("%.1f\n", static_cast<double>(data.size()) / (1024.0 * 1024.0) /
                              (static_cast<double>(end - start) / 1e9));
    return 0;
}

int Feed(const std::vector<char>& data, const char* link, const std::string& dir) {
    int master, slave;
    if (!OpenRawPair(master, slave)) {
        return 1;
    }
    ::unlink(link);
    if (::symlink(::ttyname(slave), link) != 0) {
        std::perror("symlink");
        return 1;
    }
    Touch(dir + "/ready");
    while (!Exists(dir + "/go")) {
        ::usleep(1000);
    }
    const int64_t start = NowNs();
    WriteAll(master, data);
    Touch(dir + "/started", std::to_string(start));
    Touch(dir + "/written");
    while (!Exists(dir + "/stop")) {
        ::usleep(20000);
    }
    ::unlink(link);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "plain" && argc == 3) {
        return Plain(ReadWhole(argv[2]));
    }
    if (mode == "feed" && argc == 5) {
        return Feed(ReadWhole(argv[2]), argv[3], argv[4]);
    }
    std::fprintf(stderr, "usage: pty_flood plain FILE | pty_flood feed FILE LINK DIR\n");
    return 2;
}
