// Counts every allocation of the program that includes it (once, in its one source file): how many
// an operation makes per frame, at two sizes, shows whether the work per frame stays the same as
// the workspace grows — a measure that the machine's other load cannot disturb.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<std::uint64_t> allocations{0};

// None of these is inlined: inlined into a caller, a malloc or free would meet the other operator's
// result there, and the compiler would take the pair for a mismatch.

[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
