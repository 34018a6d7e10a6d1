#pragma once
// The one QApplication of a widget test program, created on first use by any test that needs
// widgets.

#include <gtest/gtest.h>

#include <QApplication>

inline QApplication& QtApp() {
    // Widget tests run without a display unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "veltrix-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of other static objects may outlive main, and Qt tears down its
    // plugins on its own at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Base of widget test fixtures: the application exists before the first widget does.
class QtAppFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QtApp(); }
};
