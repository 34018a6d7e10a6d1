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

// Every form that is not over-aligned, so that all of them allocate and free alike (a sanitizer's
// own forms would take the others and call a free of a block they did not allocate a mismatch).
namespace {

void* Allocate(std::size_t size) noexcept {
    if (t_counting) {
        ++t_count;
    }
    return std::malloc(size != 0 ? size : 1);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* memory = Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    if (void* memory = Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
