#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local std::size_t t_count = 0;

}  // namespace

AllocationCount::AllocationCount() : m_start(t_count), m_bWasCounting(t_counting) {
    t_counting = true;
}

AllocationCount::~AllocationCount() {
    t_counting = m_bWasCounting;
}

std::size_t AllocationCount::Count() const {
    return t_count - m_start;
}

// The array forms and the sized and nothrow deletes of the library call these two.
void* operator new(std::size_t size) {
    if (t_counting) {
        ++t_count;
    }
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
