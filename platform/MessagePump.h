#pragma once
// Nested waits on the user-interface thread: handle what is pending, so that the program stays
// responsive while a loop waits for a condition.

namespace platform {

// Handles the events that are pending now, in one pass and without waiting; events posted while
// they are handled (a receive block handed back, for one) wait for the next pass. A loop that
// must see its condition between two deliveries pumps with this.
void PumpPendingOnce();

}  // namespace platform
