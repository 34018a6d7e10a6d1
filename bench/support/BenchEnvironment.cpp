/*
 * Prepares the process for a benchmark run and supplies the wait and the measurements that runs
 * share. The constructor settles the platform before Qt starts, then points the configuration
 * folder at a temporary directory. The free functions keep no state between calls, and the memory
 * figures are read afresh from the C library and the kernel.
 */
#include "BenchEnvironment.h"

#include <malloc.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

bool UseOffscreenUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return false;
    }
    return true;
}

}  // namespace

BenchEnvironment::BenchEnvironment(int& argc, char** argv)
    : m_bPlatformChosen(UseOffscreenUnlessChosen()), m_app(argc, argv) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

bool WaitExposed(QWidget& window) {
    QElapsedTimer clock;
    clock.start();
    // A widget has no window handle until its native window exists, so null counts as not yet
    // exposed.
    while (clock.elapsed() < 5000 &&
           !(window.windowHandle() && window.windowHandle()->isExposed())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    return window.windowHandle() && window.windowHandle()->isExposed();
}

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t ResidentBytes() {
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) {
        return 0;
    }
    unsigned long size = 0;
    unsigned long resident = 0;
    // The first two fields of statm are total and resident size in pages, hence the multiplication
    // by the page size.
    const int read = std::fscanf(file, "%lu %lu", &size, &resident);
    std::fclose(file);
    return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // Adding just under 1 before truncating rounds up: 0.5 of 5 values gives 3.499999, so rank 3
    // at index 2. The clamp keeps fraction 0 at the smallest value.
    const std::size_t rank = static_cast<std::size_t>(fraction * values.size() + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace bench
