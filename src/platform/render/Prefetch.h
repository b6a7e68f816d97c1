#pragma once
// Tells the memory that `bytes` from `p` are about to be read. A frame's pixels push the visuals
// and the draw list out of the cache, and both are walked in an order the hardware cannot
// guess: asking for the next few while the current one is worked on hides most of the wait.
// Only a hint: nothing is read, so any address will do.
#include <cstddef>

namespace hw {

inline void Prefetch(const void* p, std::size_t bytes = 64) {
#if defined(__GNUC__) || defined(__clang__)
    const char* c = static_cast<const char*>(p);
    for (std::size_t o = 0; o < bytes; o += 64) __builtin_prefetch(c + o);
#else
    (void)p;
    (void)bytes;
#endif
}

}  // namespace hw
