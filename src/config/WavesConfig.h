#pragma once
// A list of enemy waves as the developer console converts them.

#include <vector>

namespace lb {

struct WaveData {
    float SpawnTime = 0.0f; // seconds
    int Quantity = 0;
    int UnitIdx = 0; // unit slot
};

struct WavesConfig {
    std::vector<WaveData> _waves;
};

} // namespace lb
