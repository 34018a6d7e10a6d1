// The serial tests deliver through the event loop and build dialogs: the program's one
// QApplication exists before the first test runs.

#include <gtest/gtest.h>

#include "support/QtTestApp.h"

namespace {

class SerialTestApp : public testing::Environment {
public:
    void SetUp() override { testing_support::QtApp(); }
};

[[maybe_unused]] testing::Environment* const g_serialTestApp =
    testing::AddGlobalTestEnvironment(new SerialTestApp);

}  // namespace
