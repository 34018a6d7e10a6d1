#pragma once
// What every benchmark of the windows starts with, and what they share: offscreen unless the
// caller chose a platform (a benchmark runs on machines without a display, and a window
// manager's decorations would be measured too), the application, and a settings folder of the
// run's own, so that the user's port pins and settings are never read or touched; the wait for a
// shown window, the memory figures and percentiles.

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <cstddef>
#include <vector>

namespace bench {

class BenchEnvironment {
public:
    BenchEnvironment(int& argc, char** argv);

private:
    // Set before the application exists: the platform is chosen when it is made.
    [[maybe_unused]] bool m_bPlatformChosen;
    QApplication m_app;
    QTemporaryDir m_config;
};

// Shows nothing itself: waits up to 5 s for a shown window to be on screen, then handles what
// is pending; false when it never was.
bool WaitExposed(QWidget& window);

// Heap in use, the large blocks that malloc maps on their own included.
std::size_t HeapInUse();
// The resident set of this process.
std::size_t ResidentBytes();

// The nearest-rank percentile of values (fraction 0.5 the median, 1.0 the largest); 0 for none.
double Percentile(std::vector<double> values, double fraction);

}  // namespace bench
