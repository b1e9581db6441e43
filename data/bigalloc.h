#pragma once
#include <cstddef>

namespace gz {

// Memory for large arrays (a table's rows, an index over them). Large requests are mapped
// on a huge-page boundary and marked for huge pages where the system offers them: a large
// table then costs a few page faults instead of thousands. Not zeroed.
void* bigAllocate(size_t bytes);
void bigFree(void* p, size_t bytes);
constexpr size_t kHugePage = size_t(2) << 20;

// The same for standard containers.
template <typename T>
struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <typename U>
    BigAllocator(const BigAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(bigAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { bigFree(p, n * sizeof(T)); }
    friend bool operator==(const BigAllocator&, const BigAllocator&) { return true; }
};

} // namespace gz
