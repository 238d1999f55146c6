#include "app/tamsel_render/fresh_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace tamsel {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::uintptr_t rounded_up(std::uintptr_t n) {
    return (n + kLargePage - 1) & ~std::uintptr_t{kLargePage - 1};
}

} // namespace

FreshMemory::FreshMemory(std::size_t bytes) {
    if (bytes == 0)
        return;
    // Room to start on a 2 MiB boundary.
    const std::size_t span = rounded_up(bytes) + kLargePage;
    void* mapping = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return;
    mapping_ = mapping;
    mapped_ = span;
    auto* at = reinterpret_cast<void*>(rounded_up(reinterpret_cast<std::uintptr_t>(mapping)));
    // Large pages where the kernel has them (else the advice changes nothing), then every page
    // mapped in one call. Both are advice: on a kernel without them the pages come on first
    // touch, zeroed all the same.
    madvise(at, rounded_up(bytes), MADV_HUGEPAGE);
    madvise(at, rounded_up(bytes), MADV_POPULATE_WRITE);
    data_ = at;
}

FreshMemory::~FreshMemory() {
    if (mapping_ != nullptr)
        munmap(mapping_, mapped_);
}

void fresh_heap_in_large_pages() {
    constexpr std::size_t kHeap = std::size_t{8} << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // The heap grows by a block this size and keeps it when the block is freed; its whole
    // 2 MiB pages are advised large before anything is put there.
    if (void* block = std::malloc(kHeap)) {
        const std::uintptr_t from = rounded_up(reinterpret_cast<std::uintptr_t>(block));
        const std::uintptr_t to =
            (reinterpret_cast<std::uintptr_t>(block) + kHeap) & ~std::uintptr_t{kLargePage - 1};
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
        std::free(block);
    }
}

} // namespace tamsel
