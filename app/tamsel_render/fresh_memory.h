// Fresh memory for a short program, in as few pages as the kernel allows.
//
// On a virtual machine the first touch of each 4 KiB page costs several microseconds even when
// the kernel has mapped it beforehand (the host fills its own tables page by page): the 1.3 MB
// of a 617 × 553 picture took 1.5–2 ms to fill the first time, longer than painting the net on
// it. A 2 MiB page is one such touch. tamsel-render asks for its large blocks (the picture, the
// state's tables) and for its heap in 2 MiB pages where the kernel gives them, and mapped at
// once where it does not.
#pragma once

#include <cstddef>

namespace tamsel {

/// Zeroed memory of `bytes` (aligned to 2 MiB), mapped at once; unmapped when destroyed.
/// Null when the memory could not be had (or `bytes` is 0).
class FreshMemory {
  public:
    explicit FreshMemory(std::size_t bytes);
    ~FreshMemory();
    FreshMemory(const FreshMemory&) = delete;
    FreshMemory& operator=(const FreshMemory&) = delete;

    [[nodiscard]] void* data() const { return data_; }

  private:
    void* mapping_ = nullptr;
    std::size_t mapped_ = 0;
    void* data_ = nullptr;
};

/// Makes the heap's next megabytes 2 MiB pages and has the heap keep them (with blocks of up to
/// 32 MiB taken from it, not each mapped on its own): for a process that ends soon after.
void fresh_heap_in_large_pages();

} // namespace tamsel
