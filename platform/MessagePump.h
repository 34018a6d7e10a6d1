#pragma once
// Nested waits on the user-interface thread: handle what is pending, so that the program stays
// responsive while a loop waits for a condition.

namespace platform {

// Waits up to maxWaitMs for events of the calling thread and handles those that are pending.
void PumpMessage(int maxWaitMs = 10);

}  // namespace platform
