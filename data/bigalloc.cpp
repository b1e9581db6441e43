#include "data/bigalloc.h"
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace gz {

namespace {
constexpr size_t kMapFrom = size_t(1) << 20;

size_t mappedSize(size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}
} // namespace

void* bigAllocate(size_t bytes)
{
    if (bytes >= kMapFrom) {
        const size_t size = mappedSize(bytes);
        void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED) {
            const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
            const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
            if (aligned > start)
                munmap(raw, aligned - start);
            if (const uintptr_t tail = start + size + kHugePage - (aligned + size))
                munmap(reinterpret_cast<void*>(aligned + size), tail);
#ifdef MADV_HUGEPAGE
            madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
            return reinterpret_cast<void*>(aligned);
        }
        throw std::bad_alloc();
    }
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void bigFree(void* p, size_t bytes)
{
    if (!p)
        return;
    if (bytes >= kMapFrom)
        munmap(p, mappedSize(bytes));
    else
        std::free(p);
}

} // namespace gz
