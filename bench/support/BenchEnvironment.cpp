#include "BenchEnvironment.h"

#include <QFile>
#include <algorithm>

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

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t rank = static_cast<std::size_t>(fraction * values.size() + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace bench
