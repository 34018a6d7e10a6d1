#pragma once
// What every benchmark of the windows starts with, and the figures they share: offscreen unless
// the caller chose a platform (a benchmark runs on machines without a display, and a window
// manager's decorations would be measured too), the application, and a settings folder of the
// run's own, so that the user's port pins and settings are never read or touched.

#include <QApplication>
#include <QTemporaryDir>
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

// The nearest-rank percentile of values (fraction 0.5 the median, 1.0 the largest); 0 for none.
double Percentile(std::vector<double> values, double fraction);

}  // namespace bench
