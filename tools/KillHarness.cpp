// Kill harness: plays scripted sessions that save as they go, SIGKILLs each at a random moment (on a
// timer, as a save's temporary file appears, or just after its rename), and after every kill checks
// that what is stored is a state a correct game can be in, that the next start succeeds on it, pays
// what it owes and shows the same wallet, and that nothing was moved aside.
//
//   kill_harness --game build/ci/lanekeep [--kills N] [--jobs J] [--seed S] [--keep]
//                [--sessions buy,reward,battle,summon,evolve,upgrade]
//
// Each kind of session starts from a record of its own and money moves through one path: upgrades
// bought, gem packs bought in the shop, the beginner and a daily task's rewards, battles won and their
// coins collected, summons, evolutions and a travel. The checks read the stored record, the
// preferences beside it and the store's books alone, and hold at every instant of a correct game, so
// they do not depend on where the kill fell. What a battle pays depends on the fight; the sessions
// are seeded and headless, so one run of each to its end, before the kills, says what its battles pay.

#include "platform/core/Log.h"
#include "platform/files/Prefs.h"
#include "save/DataGame.h"
#include "save/DataManager.h"
#include "screens/TutorialManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. Spawn passes it on so that the sessions inherit
// the harness's environment.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;
using namespace lb;

namespace {

// Below 2^24 every coin count is exact in single precision, so the sum of prices needs no rounding.
constexpr float StartCoins = 10'000'000.0f;
constexpr int Taps = 260;
// The packs of the shop's tiles 2, 3 and 4, bought in turn.
constexpr float PackGems[3] = {1000, 3050, 9500};
constexpr const char* PackIds[3] = {"gem1000", "gem3050", "gem9500"};
constexpr int Purchases = 12;
// The beginner task's gems, and the daily task the reward session completes ("Send units").
constexpr float BeginnerGems = 150;
constexpr float DailyGems = 20;
constexpr float SummonOneCost = 100, SummonTenCost = 950;
constexpr int SummonDraws[] = {1, 10, 1, 10, 1};
constexpr float SummonStartGems = 3000;
// The first timeline's evolve prices; each evolve is given its price and this much more by the console,
// which the evolve must not keep.
constexpr float EvolveCosts[5] = {2500, 12000, 50000, 260000, 850000};
constexpr float EvolveLeftover = 1000;
constexpr float AfterTravelGift = 1000;

struct Options {
    std::string game;
    int kills = 100;
    int jobs = 4;
    unsigned seed = 1;
    bool keep = false;
    std::vector<std::string> sessions;
    // The process id keeps harnesses that run at the same time out of each other's folders.
    fs::path folder = fs::temp_directory_path() / ("lb-kill-" + std::to_string(::getpid()));
};

// The values index MomentNames and Tally::byMoment and are drawn as 0 to 2 in Round, so a new
// moment has to be added in all of these places.
enum class Moment { Timer, TempCreated, Renamed };
constexpr const char* MomentNames[] = {"on a timer", "as a save's temporary file appeared",
                                       "just after a save's rename"};

// The stream is a temporary, so the file is closed before the function returns and a session
// started next can read it.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

json ReadJson(const fs::path& path) {
    return json::parse(ReadText(path), nullptr, false);
}

// What a kill left, as the next start reads it.
struct Stored {
    DataGame record;
    json prefs;    // the preferences file's entries
    json books;    // store.json, or null
    fs::path work; // the round's folder, with the dumps its session wrote before the kill
    int Flag(const char* key) const {
        return prefs.contains(key) && prefs[key].contains("int") ? prefs[key]["int"].get<int>() : 0;
    }
    float Owed(bool gem) const {
        const char* key = gem ? DataManager::GemOwedKey : DataManager::CoinOwedKey;
        return prefs.contains(key) && prefs[key].contains("float") ? prefs[key]["float"].get<float>() : 0.0f;
    }
    double Coins() const { return static_cast<double>(record.Coin) + Owed(false); }
    double Gems() const { return static_cast<double>(record.Gem) + Owed(true); }
    int Draws() const {
        int n = 0;
        for (const DataCard& c : record.DataCards)
            n += 1 + c.Piece;
        return n;
    }
    // Coins spent on the levels the record holds in its age.
    double Spent() const {
        double spent = 0;
        for (int l = 0; l < static_cast<int>(record.CurrentLevelFood); ++l)
            spent += DataManager::FoodProducePrice(static_cast<float>(l));
        for (int l = 0; l < static_cast<int>(record.CurrentLevelHealth); ++l)
            spent += DataManager::CastleHealthPrice(static_cast<float>(l), record.CurrentAge);
        return spent;
    }
    std::vector<std::string> Granted() const {
        std::vector<std::string> ids;
        if (!prefs.contains("GrantedPurchases")) return ids;
        const json list = json::parse(prefs["GrantedPurchases"].value("text", ""), nullptr, false);
        if (list.is_array())
            for (const json& id : list)
                if (id.is_string()) ids.push_back(id.get<std::string>());
        return ids;
    }
    // A dump the session wrote before the kill; null when there is none (or the kill cut it short).
    json Dump(const std::string& name) const {
        const fs::path file = work / (name + ".json");
        return fs::exists(file) ? ReadJson(file) : json();
    }
};

// A battle's coins, measured on the run to the end: the wallet with what is owed while its result
// shows, and once its coins are collected.
struct BattlePay {
    double atResult = 0, collected = 0;
};

struct Reference {
    int durationMs = 1000;
    int saves = 1;
    std::vector<BattlePay> battles;
};

struct Kind;
using Check = std::function<std::string(const Stored&, const Reference&)>;

struct Kind {
    std::string name;
    std::function<void(Prefs&, DataGame&)> seed;
    std::vector<std::string> script;
    Check check;
    Reference reference;
};

std::string Click(const std::string& path) {
    return "click " + path;
}

std::string DumpLine(const fs::path& work, const std::string& name) {
    return "dump " + (work / (name + ".json")).string();
}

void TutorialDone(Prefs& prefs) {
    for (std::string_view key : TutorialManager::Keys)
        prefs.SetInt(std::string(key), 1);
}

void Steps(Prefs& prefs, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        prefs.SetInt(key, 1);
}

std::string Expect(bool holds, const std::string& what) {
    return holds ? std::string() : what;
}

// The battles a session won are those its record unlocked; the wallet with what is owed is the one the
// last of them left: while its result shows it grows from the result's own save as the last coins land
// (each stored as owed), up to what the reference saw there; once its coins are collected it is that.
std::string CheckBattles(const Stored& s, const Reference& r, double start, double beside) {
    const int won = s.record.BattleUnlocked - 1;
    const double total = s.Coins() + beside;
    if (won < 0 || won > static_cast<int>(r.battles.size()))
        return fmt::format("{} battles unlocked, the session wins {}", s.record.BattleUnlocked,
                           r.battles.size());
    if (won == 0)
        return Expect(total == start,
                      fmt::format("no battle won, yet coins and owed {} (expected {})", total, start));
    const BattlePay& pay = r.battles[static_cast<size_t>(won - 1)];
    const double before = won == 1 ? start : r.battles[static_cast<size_t>(won - 2)].collected;
    return Expect((total >= before && total <= pay.atResult) || total == pay.collected,
                  fmt::format("battle {} won: coins {} and owed {} make {}, expected from {} up to {} (its "
                              "result shown) or {} (its coins collected)",
                              won, s.record.Coin, s.Owed(false), total, before, pay.atResult, pay.collected));
}

// Taps the first unit every two seconds for fifty (a tap without its food does nothing): enough for a
// few units and the coins of the enemies they defeat, while the first battles are still far from lost.
void AddUnitTaps(std::vector<std::string>& script, int taps = 25) {
    for (int i = 0; i < taps; ++i)
        script.insert(script.end(), {"seconds 2", Click("BattleUI/_cardOne")});
}

std::string FirstOf(std::initializer_list<std::string> problems) {
    for (const std::string& p : problems)
        if (!p.empty()) return p;
    return {};
}

// The wallet the next start shows: what is stored, what it owed, the purchases the store still held
// that were not granted, and the tutorial's hand-over coins when its first battle was left.
std::pair<double, double> NextWallet(const Stored& s) {
    double coins = s.Coins(), gems = s.Gems();
    const std::vector<std::string> granted = s.Granted();
    if (s.books.is_object())
        for (const json& p : s.books.value("pending", json::array())) {
            const std::string id = p.value("transactionId", "");
            if (std::find(granted.begin(), granted.end(), id) != granted.end()) continue;
            for (int i = 0; i < 3; ++i)
                if (p.value("productId", "") == PackIds[i]) gems += PackGems[i];
        }
    const bool handOver =
        s.Flag("ClickSpawnUnit") && !(s.Flag("ClickUpgradeLevel") && s.Flag("ClickUpgrade"));
    if (handOver && !s.Flag("GetRewardAfterDoneBattle")) {
        coins += 12;
    } else if (handOver) {
        const double cheapest = std::min(DataManager::FoodProducePrice(s.record.CurrentLevelFood),
                                         DataManager::CastleHealthPrice(s.record.CurrentLevelHealth, 0));
        if (coins < cheapest && coins < 12) coins = 12;
    }
    return {coins, gems};
}

std::vector<Kind> MakeKinds(const fs::path& work) {
    std::vector<Kind> kinds;

    // Upgrades bought from ten million coins: the coins are the start's less the prices of the levels held.
    {
        Kind k{"upgrade", {}, {}, {}, {}};
        k.seed = [](Prefs& prefs, DataGame& record) {
            TutorialDone(prefs);
            record.Coin = StartCoins;
        };
        k.script = {"seconds 8", Click("_upgradeBtn"), "seconds 2", Click("_tabUpgrades"), "frames 10"};
        for (int i = 0; i < Taps; ++i)
            k.script.insert(k.script.end(),
                            {Click(i % 2 ? "_upgradeHealthCastle" : "_upgradeRateFood"), "frames 1"});
        k.check = [](const Stored& s, const Reference&) {
            const float food = s.record.CurrentLevelFood, castle = s.record.CurrentLevelHealth;
            if (food != std::floor(food) || castle != std::floor(castle) || food < 0 || castle < 0)
                return fmt::format("levels {} and {} are not whole", food, castle);
            const double expected = StartCoins - s.Spent();
            return Expect(s.Coins() == expected,
                          fmt::format("coins {} do not match levels {} and {} (expected {})", s.record.Coin,
                                      food, castle, expected));
        };
        kinds.push_back(std::move(k));
    }

    // Gem packs bought through the store's sheet, the three in turn. Every transaction the store
    // issued is granted or still on its books, and the gems are those of the granted ones, once each.
    {
        Kind k{"buy", {}, {}, {}, {}};
        k.seed = [](Prefs& prefs, DataGame&) { TutorialDone(prefs); };
        k.script = {"seconds 8", Click("NavigationBar/_shopBtn"), "seconds 2"};
        for (int i = 0; i < Purchases; ++i)
            k.script.insert(k.script.end(),
                            {Click(fmt::format("ShopUI/_cardPurchaseShops[{}]/_purchaseBtn", 2 + i % 3)),
                             "frames 20", Click("IAPControl/_buyBtn"), "seconds 2"});
        k.check = [](const Stored& s, const Reference&) -> std::string {
            const std::vector<std::string> granted = s.Granted();
            const int issued = s.books.is_object() ? s.books.value("nextTransaction", 1) - 1 : 0;
            std::set<std::string> pending;
            if (s.books.is_object())
                for (const json& p : s.books.value("pending", json::array())) {
                    const std::string id = p.value("transactionId", "");
                    const int n = std::atoi(id.c_str() + std::min<size_t>(id.size(), 6));
                    if (n < 1 || n > issued)
                        return fmt::format("the books hold {} past {} issued", id, issued);
                    if (p.value("productId", "") != PackIds[(n - 1) % 3])
                        return fmt::format("the books hold {} as {}", id, p.value("productId", ""));
                    pending.insert(id);
                }
            double gems = 0;
            std::set<std::string> seen;
            for (const std::string& id : granted) {
                const int n = id.starts_with("local-") ? std::atoi(id.c_str() + 6) : 0;
                if (n < 1 || n > issued)
                    return fmt::format("{} is granted, but the store issued {}", id, issued);
                if (!seen.insert(id).second) return fmt::format("{} is granted twice", id);
                gems += PackGems[(n - 1) % 3];
            }
            for (int n = 1; n <= issued; ++n) {
                const std::string id = fmt::format("local-{}", n);
                if (!seen.contains(id) && !pending.contains(id))
                    return fmt::format("purchase {} is neither granted nor pending: lost", id);
            }
            return Expect(s.Gems() == gems, fmt::format("gems {} and owed {}, but the {} purchases granted "
                                                        "hold {}",
                                                        s.record.Gem, s.Owed(true), granted.size(), gems));
        };
        kinds.push_back(std::move(k));
    }

    // The beginner task's gems collected and the tutorial's summon, then (a session of its own) a daily
    // task completed in a battle and its gems and the battle's coins collected.
    {
        Kind k{"reward", {}, {}, {}, {}};
        k.seed = [](Prefs& prefs, DataGame& record) {
            Steps(prefs, {"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel",
                          "GetRewardAfterDoneBattle"});
            record.Coin = 5;
            record.CurrentLevelFood = 1;
        };
        k.script = {"seconds 8", Click("BattleUI/_missionUI"),
                    "seconds 5", Click("_gachaBtn"),
                    "seconds 2", Click("GachaUI/_gachaOneTime"),
                    "seconds 6", Click("_rewardGacha/_exitGetRewardGacha"),
                    "seconds 1", Click("_battleUIBtn"),
                    "seconds 2"};
        k.check = [](const Stored& s, const Reference&) {
            const bool collected = s.Flag("ClickCollectReward") == 1, summoned = s.Flag("ClickSummon") == 1;
            const int draws = s.Draws();
            const double earned = s.Gems() + SummonOneCost * draws;
            return FirstOf({
                Expect(s.Coins() == 5 && s.record.CurrentLevelFood == 1,
                       fmt::format("coins {} and owed {} at food level {} (expected 5 at 1)", s.record.Coin,
                                   s.Owed(false), s.record.CurrentLevelFood)),
                Expect(earned == (collected ? BeginnerGems : 0),
                       fmt::format("gems {}, owed {} and {} drawn, with ClickCollectReward {}: the beginner "
                                   "task's {} gems are paid {}",
                                   s.record.Gem, s.Owed(true), draws, collected, BeginnerGems,
                                   earned == 0 ? "not at all" : "apart from its step")),
                Expect(collected == (s.record.CurrentMission == 1),
                       fmt::format("ClickCollectReward {} with the daily task {}", collected,
                                   s.record.CurrentMission)),
                Expect(draws <= 1 && summoned == (draws == 1),
                       fmt::format("ClickSummon {} with {} cards drawn", summoned, draws)),
            });
        };
        kinds.push_back(std::move(k));

        Kind daily{"reward", {}, {}, {}, {}};
        daily.seed = [](Prefs& prefs, DataGame& record) {
            TutorialDone(prefs);
            record.CurrentMission = 1; // "Send units", 25 of them
            record.CurrentProgressMission = 24;
        };
        daily.script = {"seconds 8", Click("BattleUI/_battleBtn")};
        AddUnitTaps(daily.script);
        daily.script.insert(daily.script.end(),
                            {"console passbattle", "seconds 6", DumpLine(work, "result-1"),
                             Click("BattleUI/_backInVictoryBtn"), "seconds 5", DumpLine(work, "paid-1"),
                             Click("BattleUI/_missionUI"), "seconds 5", DumpLine(work, "end")});
        daily.check = [](const Stored& s, const Reference& r) {
            const int done = s.record.CurrentMission - 1;
            return FirstOf({CheckBattles(s, r, 0, 0),
                            Expect((done == 0 || done == 1) && s.Gems() == DailyGems * done,
                                   fmt::format("gems {} and owed {} with {} daily tasks collected (each {})",
                                               s.record.Gem, s.Owed(true), done, DailyGems))});
        };
        kinds.push_back(std::move(daily));
    }

    // Battles won and their coins collected: a newcomer's first (the tutorial's, then its upgrade),
    // and (a session of its own) two in a row, the second one's coins doubled by a rewarded video.
    {
        Kind k{"battle", {}, {}, {}, {}};
        k.seed = [](Prefs&, DataGame&) {};
        k.script = {"seconds 8",
                    Click("BattleUI/_battleBtn"),
                    "seconds 20",
                    Click("BattleUI/_cardOne"),
                    "seconds 3",
                    "console passbattle",
                    "seconds 6",
                    DumpLine(work, "result-1"),
                    Click("BattleUI/_backInVictoryBtn"),
                    "seconds 5",
                    DumpLine(work, "paid-1"),
                    Click("_upgradeBtn"),
                    "seconds 2",
                    Click("UpgradeUI/_upgradeRateFood"),
                    "seconds 1",
                    Click("_battleUIBtn"),
                    "seconds 3"};
        k.check = [](const Stored& s, const Reference& r) {
            const bool handedOver = s.Flag("GetRewardAfterDoneBattle") == 1,
                       upgraded = s.Flag("ClickUpgradeLevel") == 1;
            const double total = s.Coins() + s.Spent();
            return FirstOf({
                CheckBattles(s, r, 0, s.Spent()),
                // The hand-over tops a wallet below the first upgrade's price up at every start, so a
                // kill before that top-up is saved costs nothing.
                Expect(
                    !handedOver || (s.record.BattleUnlocked == 2 &&
                                    (total == r.battles[0].collected ||
                                     NextWallet(s).first + s.Spent() == r.battles[0].collected)),
                    fmt::format("GetRewardAfterDoneBattle set with coins and owed {} and {} spent (the first "
                                "battle and its hand-over pay {})",
                                s.Coins(), s.Spent(), r.battles[0].collected)),
                Expect(upgraded == (s.record.CurrentLevelFood >= 1) && s.record.CurrentLevelFood <= 1,
                       fmt::format("ClickUpgradeLevel {} at food level {}", upgraded,
                                   s.record.CurrentLevelFood)),
            });
        };
        kinds.push_back(std::move(k));

        Kind row{"battle", {}, {}, {}, {}};
        // Strong enough to hold out in the later battles.
        row.seed = [](Prefs& prefs, DataGame& record) {
            TutorialDone(prefs);
            record.CurrentLevelFood = 15;
            record.CurrentLevelHealth = 15;
        };
        row.script = {"seconds 8"};
        for (int b = 1; b <= 2; ++b) {
            row.script.push_back(Click("BattleUI/_battleBtn"));
            AddUnitTaps(row.script, 16 - 4 * b); // a shorter fight as the enemy grows
            row.script.insert(
                row.script.end(),
                {"console passbattle", "seconds 6", DumpLine(work, fmt::format("result-{}", b)),
                 Click(b % 2 ? "BattleUI/_backInVictoryBtn" : "BattleUI/_collectMoreInVictoryBtn"),
                 b % 2 ? "seconds 5" : "seconds 9", DumpLine(work, fmt::format("paid-{}", b))});
        }
        row.check = [](const Stored& s, const Reference& r) { return CheckBattles(s, r, 0, 0); };
        kinds.push_back(std::move(row));
    }

    // Summons from the tutorial's on, once and ten times in turn: the gems are the start's less the
    // summons whose cards the record holds.
    {
        Kind k{"summon", {}, {}, {}, {}};
        k.seed = [](Prefs& prefs, DataGame& record) {
            Steps(prefs, {"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel",
                          "GetRewardAfterDoneBattle", "ClickCollectReward"});
            record.Gem = SummonStartGems;
            record.CurrentLevelFood = 1;
            record.CurrentMission = 1;
        };
        k.script = {"seconds 8", Click("_gachaBtn"), "seconds 2"};
        for (int n : SummonDraws)
            k.script.insert(k.script.end(),
                            {Click(n == 1 ? "GachaUI/_gachaOneTime" : "GachaUI/_gachaTenTime"),
                             n == 1 ? "seconds 6" : "seconds 14", Click("_rewardGacha/_exitGetRewardGacha"),
                             "seconds 1"});
        k.check = [](const Stored& s, const Reference&) {
            const int draws = s.Draws();
            const bool summoned = s.Flag("ClickSummon") == 1;
            int drawn = 0;
            double gems = SummonStartGems;
            bool prefix = draws == 0;
            for (int n : SummonDraws) {
                drawn += n;
                gems -= n == 1 ? SummonOneCost : SummonTenCost;
                if (drawn == draws) {
                    prefix = true;
                    break;
                }
            }
            if (draws == 0) gems = SummonStartGems;
            return FirstOf({
                Expect(prefix, fmt::format("{} cards drawn is no number of summons the session made", draws)),
                Expect(s.Gems() == gems, fmt::format("gems {} and owed {} after {} cards drawn (expected {})",
                                                     s.record.Gem, s.Owed(true), draws, gems)),
                Expect(summoned == (draws >= 1),
                       fmt::format("ClickSummon {} with {} cards drawn", summoned, draws)),
            });
        };
        kinds.push_back(std::move(k));
    }

    // Five evolutions, each given its price and a thousand coins more, then the travel to the next
    // timeline and an upgrade there. An evolve empties the wallet; an age or a timeline the player was
    // shown (a dump) is stored.
    {
        Kind k{"evolve", {}, {}, {}, {}};
        k.seed = [](Prefs& prefs, DataGame&) { TutorialDone(prefs); };
        k.script = {"seconds 8", Click("_upgradeBtn"), "seconds 2"};
        for (int a = 0; a < 5; ++a)
            k.script.insert(k.script.end(),
                            {fmt::format("console addingcoin {}", EvolveCosts[a] + EvolveLeftover),
                             Click("UpgradeUI/_tabEvolution"), "seconds 1", Click("UpgradeUI/_evolveBtn"),
                             "seconds 3", Click("UpgradeUI/_exitDetailAge"), "seconds 1",
                             DumpLine(work, fmt::format("evolved-{}", a + 1))});
        k.script.insert(k.script.end(), {Click("UpgradeUI/_tabEvolution"), "seconds 1",
                                         Click("UpgradeUI/_travelToNextTimelineBtn"), "seconds 4",
                                         DumpLine(work, "traveled"), Click("UpgradeUI/_exitDetailAge"),
                                         "seconds 1", fmt::format("console addingcoin {}", AfterTravelGift),
                                         Click("UpgradeUI/_tabUpgrades"), "seconds 1",
                                         Click("UpgradeUI/_upgradeRateFood"), "seconds 1"});
        k.check = [](const Stored& s, const Reference&) -> std::string {
            const int t = s.record.CurrentTimeline, a = s.record.CurrentAge;
            for (int n = 5; n >= 1; --n)
                if (const json d = s.Dump(fmt::format("evolved-{}", n)); d.is_object()) {
                    if (t == 0 && a < n)
                        return fmt::format("the player was shown age {} after evolving, the record holds {}",
                                           n, a);
                    break;
                }
            if (s.Dump("traveled").is_object() && t < 1)
                return fmt::format(
                    "the player was shown the next timeline, the record holds timeline {} age {}", t, a);
            const double coins = s.Coins() + s.Spent();
            if (t == 1)
                return Expect(
                    a == 0 && (coins == 0 || coins == AfterTravelGift),
                    fmt::format("after the travel: age {}, coins {} and {} spent", a, s.Coins(), s.Spent()));
            if (t != 0 || a < 0 || a > 5) return fmt::format("timeline {} age {}", t, a);
            const double given = a < 5 ? EvolveCosts[a] + EvolveLeftover : 0;
            return Expect(
                s.Spent() == 0 && (s.Coins() == 0 || s.Coins() == given),
                fmt::format("at age {} coins {} and owed {} (expected 0, or the {} given for the next "
                            "evolve): the evolve into it kept what was left after its price",
                            a, s.record.Coin, s.Owed(false), given));
        };
        kinds.push_back(std::move(k));
    }
    return kinds;
}

// The kinds the options pick, with their dumps written in `work`.
std::vector<Kind> KindsFor(const Options& options, const fs::path& work) {
    std::vector<Kind> kinds = MakeKinds(work);
    if (!options.sessions.empty())
        std::erase_if(kinds, [&](const Kind& k) {
            return std::find(options.sessions.begin(), options.sessions.end(), k.name) ==
                   options.sessions.end();
        });
    return kinds;
}

void SeedFolder(const fs::path& data, const Kind& kind) {
    fs::remove_all(data);
    fs::create_directories(data);
    Prefs prefs = Prefs::Open((data / "prefs.json").string());
    prefs.SetInt(std::string(TutorialManager::RatedKey), 1);
    DataGame record = DataGame::NewPlayer();
    kind.seed(prefs, record);
    prefs.SetString(DataManager::StorageKey, ToJsonText(record));
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

pid_t StartSession(const Options& options, const fs::path& work, const fs::path& script) {
    return Spawn({options.game, "--headless", "--seed", "1", "--data-dir", (work / "data").string(),
                  "--script", script.string()},
                 work / "session.out");
}

// Killed means the process died of SIGKILL, Ended that it exited with status 0, and Failed any
// other end.
enum class Outcome { Killed, Ended, Failed };

// The saves this harness kills at: the preferences' and the store's books'.
bool IsTemporary(const std::string& name) {
    return name == "prefs.json.tmp" || name == "store.json.tmp";
}
bool IsSaved(const std::string& name) {
    return name == "prefs.json" || name == "store.json";
}

// Waits for the chosen moment (or the end of the session) and kills; `saves` counts the saves seen.
Outcome KillAt(pid_t pid, const fs::path& data, std::optional<Moment> moment, int delayMs, int nthSave,
               int& saves) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(watch, data.c_str(), IN_CREATE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    saves = 0;
    bool killed = false;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ::close(watch);
            // The session ended first: fine when it ran to its end, a broken harness when it did not.
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Ended : Outcome::Failed;
        }
        if (moment == Moment::Timer && std::chrono::steady_clock::now() >= deadline) break;
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 1) > 0) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = e->len ? e->name : "";
                if ((e->mask & IN_CREATE) && IsTemporary(name)) ++saves;
                const bool hit =
                    (moment == Moment::TempCreated && (e->mask & IN_CREATE) && IsTemporary(name)) ||
                    (moment == Moment::Renamed && (e->mask & IN_MOVED_TO) && IsSaved(name));
                if (hit && !killed && saves >= nthSave) {
                    ::kill(pid, SIGKILL);
                    killed = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
            if (killed) break;
        }
    }
    if (!killed) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(watch);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Outcome::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Ended : Outcome::Failed;
}

// Returns an empty string when no file name in the folder shows that a record was set aside.
std::string CheckFolder(const fs::path& data) {
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.find("unreadable") != std::string::npos || name.ends_with(".rejected"))
            return "moved aside: " + name;
    }
    return {};
}

void RemoveDumps(const fs::path& work) {
    for (const auto& entry : fs::directory_iterator(work))
        if (entry.path().extension() == ".json") fs::remove(entry.path());
}

std::optional<Stored> ReadStored(const fs::path& work, std::string& error) {
    const fs::path data = work / "data";
    LogCapture quiet;
    Prefs prefs = Prefs::OpenReadOnly((data / "prefs.json").string());
    const ParsedDataGame parsed = ParseDataGame(prefs.GetString(DataManager::StorageKey));
    if (!parsed.data) {
        error = "the stored record does not read: " + parsed.error;
        return std::nullopt;
    }
    Stored s{*parsed.data, ReadJson(data / "prefs.json").value("entries", json::object()), json(), work};
    if (fs::exists(data / "store.json")) s.books = ReadJson(data / "store.json");
    return s;
}

std::string CheckNextStart(const Options& options, const Stored& s) {
    const fs::path data = s.work / "data", dump = s.work / "after.json", output = s.work / "next.out";
    fs::remove(dump);
    fs::remove(data / "game.log");
    WriteText(s.work / "verify.txt", "frames 60\ndump " + dump.string() + "\n");
    const pid_t next = Spawn({options.game, "--headless", "--seed", "1", "--data-dir", data.string(),
                              "--script", (s.work / "verify.txt").string()},
                             output);
    int status = 0;
    ::waitpid(next, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the next start failed: " + ReadText(output);
    if (std::string moved = CheckFolder(data); !moved.empty()) return "after the next start, " + moved;
    const std::string log = ReadText(data / "game.log");
    for (const char* bad : {"unreadable", "malformed", "Stored player record", "another instance"})
        if (log.find(bad) != std::string::npos) return fmt::format("the next start logged \"{}\"", bad);
    const json shown = ReadJson(dump);
    const ParsedDataGame after =
        shown.is_object() ? ParseDataGame(shown["data"].dump()) : ParsedDataGame{std::nullopt, "no dump"};
    if (!after.data) return "the next start shows no record: " + after.error;
    const DataGame& a = *after.data;
    const DataGame& b = s.record;
    if (a.CurrentLevelFood != b.CurrentLevelFood || a.CurrentLevelHealth != b.CurrentLevelHealth ||
        a.CurrentAge != b.CurrentAge || a.CurrentTimeline != b.CurrentTimeline ||
        a.BattleUnlocked != b.BattleUnlocked || a.DataCards != b.DataCards ||
        a.CurrentMission != b.CurrentMission)
        return "the next start did not load the stored record";
    const auto [coins, gems] = NextWallet(s);
    if (static_cast<double>(a.Coin) != coins || static_cast<double>(a.Gem) != gems)
        return fmt::format(
            "the next start shows {} coins and {} gems, expected {} and {} (stored {} and {}, owed "
            "{} and {})",
            a.Coin, a.Gem, coins, gems, b.Coin, b.Gem, s.Owed(false), s.Owed(true));
    // A purchase the store still held is granted now, once, and leaves its books.
    std::vector<std::string> granted = s.Granted();
    const json books = ReadJson(data / "store.json");
    if (books.is_object() && !books.value("pending", json::array()).empty())
        return "the next start left purchases pending: " + books.dump();
    if (s.books.is_object())
        for (const json& p : s.books.value("pending", json::array()))
            granted.push_back(p.value("transactionId", ""));
    std::sort(granted.begin(), granted.end());
    granted.erase(std::unique(granted.begin(), granted.end()), granted.end());
    const json list = json::parse(shown["prefs"].value("GrantedPurchases", "[]"), nullptr, false);
    std::vector<std::string> now =
        list.is_array() ? list.get<std::vector<std::string>>() : std::vector<std::string>{};
    std::sort(now.begin(), now.end());
    if (now != granted) return "the next start's granted purchases are " + list.dump();
    return {};
}

struct Tally {
    std::mutex lock;
    int kills = 0;
    int failures = 0;
    std::map<std::string, std::array<int, 3>> byKind;
    std::map<std::string, int> failed;
    std::map<std::string, int> faults;
    int finishedBeforeKill = 0;
};

// One round; an empty string when every check held.
std::string Round(const Options& options, const fs::path& work, const Kind& kind, const fs::path& script,
                  std::mt19937& random, Tally& tally) {
    SeedFolder(work / "data", kind);
    RemoveDumps(work);
    const auto moment = static_cast<Moment>(std::uniform_int_distribution<int>(0, 2)(random));
    const int delayMs = std::uniform_int_distribution<int>(0, kind.reference.durationMs)(random);
    const int nthSave = std::uniform_int_distribution<int>(1, std::max(1, kind.reference.saves))(random);
    const pid_t pid = StartSession(options, work, script);
    if (pid < 0) return "cannot start " + options.game;
    int saves = 0;
    const Outcome outcome = KillAt(pid, work / "data", moment, delayMs, nthSave, saves);
    if (outcome == Outcome::Failed) return "the session failed on its own: " + ReadText(work / "session.out");
    {
        std::lock_guard guard(tally.lock);
        if (outcome == Outcome::Killed) {
            ++tally.kills;
            ++tally.byKind[kind.name][static_cast<size_t>(moment)];
        } else {
            ++tally.finishedBeforeKill;
        }
    }
    const std::string at = fmt::format("{} {}, at save {} of {}", kind.name,
                                       MomentNames[static_cast<int>(moment)], saves, kind.reference.saves);
    if (std::string moved = CheckFolder(work / "data"); !moved.empty())
        return at + ": after the kill, " + moved;
    std::string error;
    const std::optional<Stored> stored = ReadStored(work, error);
    if (!stored) return at + ": " + error;
    const std::string wrong = kind.check(*stored, kind.reference);
    const std::string next = CheckNextStart(options, *stored);
    if (!wrong.empty())
        return fmt::format("{}: {}; the next start on it {}", at, wrong,
                           next.empty() ? "passes its checks" : next);
    if (!next.empty()) return at + ": " + next;
    return {};
}

// Plays each kind to its end once: how long it runs, how many saves it makes, what its battles pay, and
// that its end passes its own checks.
std::string Measure(const Options& options, Kind& kind, const fs::path& work, const fs::path& script) {
    SeedFolder(work / "data", kind);
    RemoveDumps(work);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = StartSession(options, work, script);
    int saves = 0;
    if (pid < 0 || KillAt(pid, work / "data", std::nullopt, 0, 0, saves) != Outcome::Ended)
        return "does not run to its end: " + ReadText(work / "session.out");
    kind.reference.durationMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
    kind.reference.saves = saves;
    for (int b = 1; fs::exists(work / fmt::format("result-{}.json", b)); ++b) {
        auto total = [](const json& d) {
            return d["data"]["Coin"].get<double>() + d["prefs"].value(DataManager::CoinOwedKey, 0.0);
        };
        kind.reference.battles.push_back({total(ReadJson(work / fmt::format("result-{}.json", b))),
                                          total(ReadJson(work / fmt::format("paid-{}.json", b)))});
    }
    std::string error;
    const std::optional<Stored> stored = ReadStored(work, error);
    if (!stored) return error;
    if (std::string wrong = kind.check(*stored, kind.reference); !wrong.empty()) return "its end: " + wrong;
    return CheckNextStart(options, *stored);
}

int Usage() {
    std::fprintf(stderr, "usage: kill_harness --game PATH [--kills N] [--jobs J] [--seed S] [--keep] "
                         "[--sessions buy,reward,battle,summon,evolve,upgrade]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--game" && hasValue)
            options.game = argv[++i];
        else if (a == "--kills" && hasValue)
            options.kills = std::atoi(argv[++i]);
        else if (a == "--jobs" && hasValue)
            options.jobs = std::atoi(argv[++i]);
        else if (a == "--seed" && hasValue)
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--keep")
            options.keep = true;
        else if (a == "--sessions" && hasValue) {
            std::stringstream list(argv[++i]);
            for (std::string name; std::getline(list, name, ',');)
                options.sessions.push_back(name);
        } else
            return Usage();
    }
    if (options.game.empty() || options.kills < 1 || options.jobs < 1) return Usage();
    options.game = fs::absolute(options.game).string();

    for (const std::string& name : options.sessions) {
        const std::vector<Kind> all = MakeKinds(options.folder);
        if (std::none_of(all.begin(), all.end(), [&](const Kind& k) { return k.name == name; })) {
            std::fprintf(stderr, "kill_harness: no session kind \"%s\"\n", name.c_str());
            return 2;
        }
    }
    // Each kind's sessions (a kind may have two, played in turn), with the scripts written per worker.
    std::vector<std::vector<Kind>> perWorker;
    for (int j = 0; j < options.jobs; ++j) {
        const fs::path work = options.folder / std::to_string(j);
        fs::create_directories(work);
        std::vector<Kind> kinds = KindsFor(options, work);
        for (size_t s = 0; s < kinds.size(); ++s) {
            std::string text;
            for (const std::string& line : kinds[s].script)
                text += line + "\n";
            WriteText(work / fmt::format("session-{}.txt", s), text);
        }
        perWorker.push_back(std::move(kinds));
    }
    // The kinds in turn, so that each gets its share of kills; a kind's two sessions share its turns.
    std::vector<std::string> names;
    for (const Kind& k : perWorker[0])
        if (std::find(names.begin(), names.end(), k.name) == names.end()) names.push_back(k.name);

    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<std::thread> measures;
        std::vector<std::string> problems(perWorker[0].size());
        const fs::path work = options.folder / "measure";
        for (size_t s = 0; s < perWorker[0].size(); ++s)
            measures.emplace_back([&, s] {
                const fs::path own = work / std::to_string(s);
                fs::create_directories(own);
                std::vector<Kind> kinds = KindsFor(options, own);
                std::string text;
                for (const std::string& line : kinds[s].script)
                    text += line + "\n";
                WriteText(own / "session.txt", text);
                problems[s] = Measure(options, kinds[s], own, own / "session.txt");
                perWorker[0][s].reference = kinds[s].reference;
            });
        for (std::thread& t : measures)
            t.join();
        bool broken = false;
        for (size_t s = 0; s < problems.size(); ++s) {
            const Reference& r = perWorker[0][s].reference;
            std::printf("%s session %zu: %d ms, %d saves, %zu battles\n", perWorker[0][s].name.c_str(), s,
                        r.durationMs, r.saves, r.battles.size());
            if (!problems[s].empty()) {
                std::fprintf(stderr, "the %s session %zu played to its end %s (folder %s kept)\n",
                             perWorker[0][s].name.c_str(), s, problems[s].c_str(),
                             (work / std::to_string(s)).c_str());
                broken = true;
            }
        }
        if (broken) return 1;
        for (std::vector<Kind>& kinds : perWorker)
            for (size_t s = 0; s < kinds.size(); ++s)
                kinds[s].reference = perWorker[0][s].reference;
    }

    Tally tally;
    std::atomic<int> next{0};
    std::mutex print;
    std::vector<std::thread> workers;
    for (int j = 0; j < options.jobs; ++j) {
        workers.emplace_back([&, j] {
            std::mt19937 random(options.seed * 7919u + static_cast<unsigned>(j));
            const fs::path work = options.folder / std::to_string(j);
            std::map<std::string, int> turns;
            for (;;) {
                {
                    std::lock_guard guard(tally.lock);
                    if (tally.kills >= options.kills) break;
                }
                const int round = next++;
                const std::string& name = names[static_cast<size_t>(round) % names.size()];
                std::vector<size_t> sessions;
                for (size_t s = 0; s < perWorker[j].size(); ++s)
                    if (perWorker[j][s].name == name) sessions.push_back(s);
                const size_t s = sessions[static_cast<size_t>(turns[name]++) % sessions.size()];
                const std::string problem = Round(options, work, perWorker[j][s],
                                                  work / fmt::format("session-{}.txt", s), random, tally);
                if (problem.empty()) continue;
                std::lock_guard guard(print);
                std::lock_guard t(tally.lock);
                ++tally.failures;
                // The first few of each kind of fault are kept for a look.
                std::string fault = name + problem.substr(std::min(problem.size(), problem.find(": ")), 40);
                std::erase_if(fault, [](char c) { return c >= '0' && c <= '9'; });
                ++tally.failed[name];
                std::string kept = "not kept";
                if (tally.faults[fault]++ < 2) {
                    const fs::path keep = options.folder / fmt::format("failed-{}-{}", name, round);
                    fs::copy(work, keep, fs::copy_options::recursive);
                    kept = "kept as " + keep.string();
                }
                std::fprintf(stderr, "round %d (worker %d, session %s %zu): %s (%s)\n", round, j,
                             name.c_str(), s, problem.c_str(), kept.c_str());
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int byMoment[3] = {};
    for (const auto& [name, counts] : tally.byKind) {
        std::printf("  %-8s %4d kills: %d %s, %d %s, %d %s; %d failures\n", name.c_str(),
                    counts[0] + counts[1] + counts[2], counts[0], MomentNames[0], counts[1], MomentNames[1],
                    counts[2], MomentNames[2], tally.failed[name]);
        for (int m = 0; m < 3; ++m)
            byMoment[m] += counts[static_cast<size_t>(m)];
    }
    std::printf(
        "%d kills in %.0f s (%d %s, %d %s, %d %s); %d sessions ended before their kill; %d failures\n",
        tally.kills, seconds, byMoment[0], MomentNames[0], byMoment[1], MomentNames[1], byMoment[2],
        MomentNames[2], tally.finishedBeforeKill, tally.failures);
    const bool failed = tally.failures > 0;
    if (!options.keep && !failed) fs::remove_all(options.folder);
    if (failed) std::printf("failed rounds are kept under %s\n", options.folder.c_str());
    return failed ? 1 : 0;
}
