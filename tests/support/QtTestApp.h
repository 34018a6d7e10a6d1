#pragma once
// One QApplication for a whole test program, created before its first test, and waiting on
// conditions with a deadline.

#include <QApplication>
#include <chrono>
#include <functional>

namespace testing_support {

QApplication& QtApp();

// Handles events until condition holds or the deadline has passed; returns the condition.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Runs action once, as soon as a modal window is up (for dialogs run with exec). Deleting the
// returned object cancels it.
QObject* WhenModalShown(std::function<void(QWidget* modal)> action);

}  // namespace testing_support
