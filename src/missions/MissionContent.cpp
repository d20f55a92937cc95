/*
 * Turns the missions file into checked mission definitions. LoadMissionContent hands ParseMissions
 * to the shared content reader; ParseMissions builds the beginner mission and then the daily list,
 * using ParseMission for each entry. ParseMission checks what holds for a mission by itself, and
 * ParseMissions adds the rules that depend on its role. A broken rule goes to Fail with the path
 * of the field, so the message can point into the file.
 */
#include "missions/MissionContent.h"

#include "config/ContentReader.h"

#include <fmt/format.h>

#include <stdexcept>

namespace lb {
namespace {

using content_reader::Fail;
using content_reader::Index;
using content_reader::Obj;
using nlohmann::json;

// These strings are the spellings the content file must use, so changing one also means changing
// the authored missions.
constexpr std::pair<std::string_view, MissionKind> KindNames[] = {
    {"CollectionCoin", MissionKind::CollectionCoin},
    {"KillUnitMission", MissionKind::KillUnitMission},
    {"PerformAnUpgrade", MissionKind::PerformAnUpgrade},
    {"ProduceFoodMission", MissionKind::ProduceFoodMission},
    {"SpawnUnitAnyMission", MissionKind::SpawnUnitAnyMission},
    {"SpawnUnitSpecificMission", MissionKind::SpawnUnitSpecificMission},
};

constexpr std::pair<std::string_view, EnemyType> SlotNames[] = {
    {"Small", EnemyType::Small}, {"Medium", EnemyType::Medium}, {"Large", EnemyType::Large}};

// The bound is exclusive: 4 is accepted and 5 is rejected. The error text in ParseMission spells
// out the range, so both change together.
constexpr int UnitTypeCount = 5; // Melee .. Kamikaze

// KillUnit and UnitType are read only for the kind that uses them; otherwise they keep their
// defaults, -1 and Small.
MissionDef ParseMission(const json& j, const std::string& path) {
    Obj o(j, path);
    MissionDef m;
    m.Kind = o.Enum("Kind", KindNames);
    m.NameMission = o.Name("NameMission");
    m.ID = o.Int("ID", 0);
    m.GemReward = o.Int("GemReward");
    if (m.GemReward < 0) Fail(o.PathOf("GemReward"), "must not be negative");
    // A target of 0 would be complete at once, since a mission counts as done when its target is
    // at most its progress.
    m.TargetOfMission = o.Positive("TargetOfMission");
    if (m.Kind == MissionKind::KillUnitMission) {
        m.KillUnit = o.Int("KillUnit");
        // Any other value would make a mission that never progresses.
        if (m.KillUnit < -1 || m.KillUnit >= UnitTypeCount)
            Fail(o.PathOf("KillUnit"), "must be -1 (any kind) or a unit type from 0 to 4");
    }
    if (m.Kind == MissionKind::SpawnUnitSpecificMission) m.UnitType = o.Enum("UnitType", SlotNames);
    return m;
}

MissionContent ParseMissions(const json& doc) {
    Obj o(doc, "");
    MissionContent c;
    c.Beginner = ParseMission(o.Get("Beginner"), "Beginner");
    // The tutorial completes the beginner mission with its one upgrade, then spends its gems on a summon.
    if (c.Beginner.Kind != MissionKind::PerformAnUpgrade)
        Fail("Beginner.Kind", "must be PerformAnUpgrade: the tutorial's upgrade completes it");
    if (c.Beginner.TargetOfMission > 1.0f)
        Fail("Beginner.TargetOfMission", "must be at most 1: the tutorial makes one upgrade");
    // A reward of exactly 100 gems passes and 99 does not.
    if (c.Beginner.GemReward < SingleSummonGems)
        Fail("Beginner.GemReward",
             fmt::format("must pay at least one single summon ({} gems)", SingleSummonGems));
    // At least one entry is required, because the manager falls back to index 0 and reads that
    // entry without checking for an empty list.
    const json& daily = o.List("DailyMission", 1);
    for (size_t i = 0; i < daily.size(); ++i) {
        const std::string path = Index("DailyMission", i);
        MissionDef m = ParseMission(daily[i], path);
        // Upgrades are counted only during the tutorial: such a daily mission would stop the cycle.
        if (m.Kind == MissionKind::PerformAnUpgrade)
            Fail(path + ".Kind",
                 "PerformAnUpgrade cannot be a daily mission: upgrades count only in the tutorial");
        c.DailyMission.push_back(std::move(m));
    }
    return c;
}

} // namespace

std::optional<MissionContent> LoadMissionContent(const std::string& folder, std::string& error) {
    return content_reader::LoadFile(folder, MissionsFile, ParseMissions, error);
}

} // namespace lb
