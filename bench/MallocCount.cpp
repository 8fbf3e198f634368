#include "MallocCount.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

// glibc's own entry points; the definitions below take the public names for the whole process
// (shared libraries included) and forward to these. free stays glibc's: the memory is glibc's.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
}

namespace {
std::atomic<int64_t> gMallocs{0};
}

namespace bench_support {
int64_t Mallocs() { return gMallocs.load(std::memory_order_relaxed); }
}  // namespace bench_support

extern "C" {

void* malloc(std::size_t size) noexcept {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

}  // extern "C"
