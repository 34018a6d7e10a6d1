#pragma once
// How many times this thread called operator new while an AllocationCount lived: the replaced
// global operator new of this test program counts them (everything else goes on as usual). The
// standard containers and std::make_unique go through it; Qt's containers do not (they call
// malloc), so it suits the parts that hold their memory in standard containers.

#include <cstddef>

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    std::size_t Count() const;

private:
    std::size_t m_start;
    bool m_bWasCounting;
};
