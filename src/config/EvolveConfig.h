#pragma once
// One timeline: its ages in order, the price of advancing from each age and the coins per kill.

#include "config/AgeConfig.h"

#include <vector>

namespace lb {

struct EvolveCostAndReward {
    float Cost = 0.0f;   // coins needed to advance from this age
    float Reward = 0.0f; // figure shown as the advance's reward
};

/// Authored, read-only at run time; one per timeline.
struct EvolveConfig {
    std::vector<double> _evolveCosts;
    double GemsOnEvolve = 0.0;
    std::vector<AgeConfig> AgeConfigs;
    std::vector<EvolveCostAndReward> EvolveCostAndRewards;
    std::vector<AgeConfig> EnemyAgeConfigs;
    /// Coins an enemy kill pays, by age, for kinds Small, Medium and Large.
    std::vector<float> CoinPerKillUnitOne;
    std::vector<float> CoinPerKillUnitTwo;
    std::vector<float> CoinPerKillUnitThree;
};

} // namespace lb
