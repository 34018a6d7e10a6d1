/*
 * Creates the application on first use and drives its event loop for tests. Registration with
 * GoogleTest happens during static initialisation, and SetUp then calls QtApp before the first
 * test. WaitUntil handles events between its checks, while WhenModalShown needs a running event
 * loop, such as the dialog's own, for its timer to fire.
 */
#include "QtTestApp.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace testing_support {

QApplication& QtApp() {
    // Static, because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "veltrix-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Has to precede the constructor, which reads the platform choice; a non-empty value
        // already set is kept.
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()
                                       ? QByteArray("offscreen")
                                       : qgetenv("QT_QPA_PLATFORM"));
        return new QApplication(argc, argv);
    }();
    return *app;
}

namespace {

// Widgets are made by fixtures' members and by tests alike, and the port delivers through the
// event loop: the application exists before the first test of any test program.
class QtAppEnvironment : public testing::Environment {
public:
    void SetUp() override { QtApp(); }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const g_qtAppEnvironment =
    testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    QtApp();
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > deadline.count()) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

QObject* WhenModalShown(std::function<void(QWidget* modal)> action) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            // Stopped before action runs, since action may spin an event loop in which the timer
            // would fire again. The returned pointer is valid only until the deferred deletion.
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start();
    return poll;
}

}  // namespace testing_support
