#pragma once
// Widget tests of the controls: the test program's one QApplication, created on first use.

#include <gtest/gtest.h>

#include <QApplication>

#include "support/QtTestApp.h"

// The shared support creates the application, so that helpers that wait on conditions and the
// fixtures here use the same one.
inline QApplication& QtApp() {
    return testing_support::QtApp();
}

// Base of widget test fixtures: the application exists before the first widget does.
class QtAppFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QtApp(); }
};
