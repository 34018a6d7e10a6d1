#pragma once
// Waits on the test's own thread for a condition, handling events meanwhile, up to a deadline.

#include <functional>

// True as soon as condition() holds; false when timeoutMs ran out first.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
