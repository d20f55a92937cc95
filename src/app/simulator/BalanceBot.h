#pragma once
// A bot that plays the real game scene headless, from a new player on, through the same taps a
// person would make (every action is a `click` of a named control; a control that is hidden or
// covered simply does not answer). It reads what a player reads on screen from the record and the
// battle, and keeps a record per battle for the balance reports.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

enum class BotPolicy {
    Steady, // upgrades, unlocks, evolves, travels, collects missions, summons and upgrades cards
    Idle,   // sends units and takes only the steps the tutorial insists on
    // A newcomer: plays like the steady player but sends a unit only every 4 to 6 s (seeded), and buys
    // the cheapest affordable upgrade rather than the slots first
    Casual,
};

/// The policy's name on the command line and in reports ("steady", "idle", "casual").
const char* PolicyName(BotPolicy policy);
/// The policy of that name; nullopt for another text.
std::optional<BotPolicy> PolicyNamed(std::string_view name);

/// One battle the bot played.
struct BattleRecord {
    int player = 0;
    uint64_t seed = 0;
    int index = 0;    // 1 for the player's first battle
    int timeline = 0; // where it was played
    int age = 0;
    int battle = 0; // the battle number inside the age (1 to 6)
    bool dungeon = false;
    bool won = false;
    double battleMinutes = 0; // from the start button to the popup's return
    double gameMinutes = 0;   // the player's whole time in the game when the battle ended
    double coinsEarned = 0;   // every coin the wallet gained since the previous battle ended
    double coinsSpent = 0;    // every coin it lost since then (purchases, evolving)
    double coins = 0;         // the wallet after the battle's coins were paid
};

/// How one player's progression ended.
struct BotRun {
    std::vector<BattleRecord> battles;
    int advances = 0;  // evolutions and travels made
    std::string stuck; // empty when the bot reached its goal; else where and why it could go no further
    std::string error; // the scene could not be built (a content or art problem)
};

struct BalanceBotDef {
    int player = 0;
    uint64_t seed = 1;
    /// Stop after this many evolutions and travels; nullopt: play to the last age of the last timeline.
    std::optional<int> advances;
    /// Stop after this many battles as well (benchmarks); nullopt: no such limit.
    std::optional<int> battles;
    BotPolicy policy = BotPolicy::Steady;
    /// A fresh, writable folder the player's record lives in for the run.
    std::string dataFolder;
    /// Called after each battle, as the record is made.
    std::function<void(const BattleRecord&)> onBattle;
};

/// Plays one player's progression in a scene of its own. The game keeps its battle state in
/// process-wide statics, so one bot runs per process at a time.
BotRun PlayProgression(const BalanceBotDef& def);

} // namespace lb
