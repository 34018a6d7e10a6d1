#pragma once
// What the test process holds right now, read from /proc and the allocator: for tests that show
// that a long run leaks no descriptor, thread or memory, and that an idle thread stays idle.

#include <cstdint>
#include <optional>

namespace testing_support {

// Open file descriptors of this process.
int OpenDescriptors();
// Threads of this process.
int ThreadCount();
// Threads of this process but Qt's global thread pool, which keeps idle workers for reuse for
// half a minute after their last task.
int ThreadCountOutsideQtPool();
// Bytes the program has allocated and not freed (the sanitizer allocator's own count in an
// instrumented build, where freed memory waits in quarantine and the resident size means little).
uint64_t HeapInUse();
// Bytes the allocator holds from the system for the heap: what is in use and what was freed and
// kept for reuse. A heap that fragments grows here while HeapInUse stays where it is. Empty in an
// instrumented build, whose allocator holds freed memory in quarantine and says nothing of the
// program's own.
std::optional<uint64_t> HeapFootprint();
// Resident memory of this process.
uint64_t ResidentBytes();
// CPU time the thread of this process with the given name has used, in nanoseconds; empty when
// there is no such thread.
std::optional<uint64_t> ThreadCpuNs(const char* name);

}  // namespace testing_support
