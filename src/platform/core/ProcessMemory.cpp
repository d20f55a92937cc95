/*
 * Gathers the process's memory figures from two sources: the kernel's status text for resident
 * memory and, with glibc, the allocator's own statistics for the heap.
 */
#include "platform/core/ProcessMemory.h"

#include <charconv>
#include <fstream>
#include <string>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lb {

std::optional<ProcessMemory> ReadProcessMemory() {
    std::ifstream status("/proc/self/status");
    if (!status) return std::nullopt;
    ProcessMemory memory;
    int found = 0;
    // Lines such as "VmRSS:	  123456 kB".
    for (std::string line; std::getline(status, line);) {
        for (auto [tag, field] : {std::pair{std::string_view("VmRSS:"), &memory.residentKb},
                                  std::pair{std::string_view("VmHWM:"), &memory.peakResidentKb}}) {
            if (!line.starts_with(tag)) continue;
            const size_t digits = line.find_first_of("0123456789");
            if (digits == std::string::npos) continue;
            std::from_chars(line.data() + digits, line.data() + line.size(), *field);
            ++found;
        }
    }
    // Both lines must have been seen; one figure alone counts as failure.
    if (found < 2) return std::nullopt;
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    // Adds blocks mapped separately by mmap, which the arena count leaves out, and turns bytes
    // into KiB.
    memory.heapKb = static_cast<int64_t>((heap.uordblks + heap.hblkhd) / 1024);
#endif
    return memory;
}

} // namespace lb
