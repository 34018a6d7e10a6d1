// The serial tests deliver through the event loop and build dialogs: one QApplication for the
// whole program, created before the first test unless the runner already made one.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class SerialTestApp : public testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            m_app = std::make_unique<QApplication>(m_argc, m_argv);
        }
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test_serial";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] testing::Environment* const g_serialTestApp =
    testing::AddGlobalTestEnvironment(new SerialTestApp);

}  // namespace
