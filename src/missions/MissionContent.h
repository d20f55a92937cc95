#pragma once
// The authored missions (content file missions.json): the beginner mission and the cyclic list of
// daily missions, checked once at load so that the manager can trust every entry.

#include "config/UnitConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace lb {

/// The six mission kinds, by the event each one counts.
enum class MissionKind {
    CollectionCoin,           // coins that reached the counter (adds the amount)
    KillUnitMission,          // enemy deaths, of one unit kind or of any
    PerformAnUpgrade,         // food-rate or castle-health upgrades
    ProduceFoodMission,       // food units produced in battle
    SpawnUnitAnyMission,      // units sent from any slot
    SpawnUnitSpecificMission, // units sent from one slot
};

/// One authored mission.
struct MissionDef {
    MissionKind Kind = MissionKind::SpawnUnitAnyMission;
    std::string NameMission;
    int ID = 0; // authored identifier; nothing reads it
    int GemReward = 0;
    float TargetOfMission = 1.0f;
    int KillUnit = -1;                         // KillUnitMission: -1 for any kind, else a UnitType value
    lb::EnemyType UnitType = EnemyType::Small; // SpawnUnitSpecificMission: the slot
};

struct MissionContent {
    MissionDef Beginner;
    /// The daily cycle, in order; never empty.
    std::vector<MissionDef> DailyMission;
};

/// Gems a single summon costs: the beginner mission must pay at least this, since the tutorial's
/// last step is a single summon.
inline constexpr int SingleSummonGems = 100;

inline constexpr const char* MissionsFile = "missions.json";

/// Loads and checks `folder`/missions.json. On a fault: nullopt and `error` names the file and field.
std::optional<MissionContent> LoadMissionContent(const std::string& folder, std::string& error);

} // namespace lb
