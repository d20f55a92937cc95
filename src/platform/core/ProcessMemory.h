#pragma once
// What this process holds in memory, as the system counts it: for soak runs that watch for growth.

#include <cstdint>
#include <optional>

namespace lb {

struct ProcessMemory {
    int64_t residentKb = 0;     // VmRSS: resident now
    int64_t peakResidentKb = 0; // VmHWM: the most ever resident
    int64_t heapKb = 0;         // bytes the allocator has handed out and not taken back
};

/// Reads the figures of this process; nullopt where the system does not give them (no /proc).
std::optional<ProcessMemory> ReadProcessMemory();

} // namespace lb
