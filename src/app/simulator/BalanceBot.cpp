#include "app/simulator/BalanceBot.h"

#include "app/assembly/GameScene.h"
#include "app/session/ScriptRunner.h"
#include "battle/step/Game.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "missions/MissionUI.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/Assets.h"
#include "platform/files/Prefs.h"
#include "platform/render/Backend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "save/DataManager.h"
#include "screens/GetPriceUnlockCharacter.h"
#include "screens/ToolBarInGame.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <random>
#include <set>

// Sections: what the bot reads · the bot · playing a progression

namespace lb {
namespace {

// ---------------------------------------------------------------- what the bot reads

constexpr double FrameMinutes = ScriptRunner::FrameSeconds / 60.0;
// A player who has gone this long without starting a battle, or lost this many in a row with nothing
// to buy, has stopped making progress.
constexpr double IdleMinutesLimit = 20.0;
constexpr int LossesLimit = 12;
// Battles with nothing gained: no battle unlocked, no purchase, no advance.
constexpr int BattlesWithoutProgressLimit = 30;
// A steady player replays an easier battle for its coins after losing the highest one this often.
constexpr int RetreatAfterLosses = 2;
constexpr double SavingShare = 0.25;
constexpr int LastBattle = 6;
constexpr double SummonPrice = 100, TenSummonPrice = 950;
// Longer than any progression the content should ever ask for.
constexpr double WholeRunMinutesLimit = 400.0 * 60.0;
constexpr double BattleMinutesLimit = 8.0;
// The casual player's pause between two units it sends, in seconds.
constexpr double CasualSendMinSeconds = 4.0, CasualSendMaxSeconds = 6.0;

struct PolicyEntry {
    BotPolicy policy;
    const char* name;
};
constexpr PolicyEntry Policies[] = {
    {BotPolicy::Steady, "steady"},
    {BotPolicy::Idle, "idle"},
    {BotPolicy::Casual, "casual"},
};

// The steps the bot takes on the upgrade screen, most wanted first.
enum class Purchase { None, Travel, Evolve, SlotTwo, SlotThree, Food, Castle };

struct PurchaseControl {
    Purchase purchase;
    const char* tab; // the tab that shows the button
    const char* button;
};
constexpr PurchaseControl PurchaseControls[] = {
    {Purchase::Travel, "_tabEvolution", "_travelToNextTimelineBtn"},
    {Purchase::Evolve, "_tabEvolution", "_evolveBtn"},
    {Purchase::SlotTwo, "_tabUpgrades", "_unlockCharacterTwo"},
    {Purchase::SlotThree, "_tabUpgrades", "_unlockCharacterThree"},
    {Purchase::Food, "_tabUpgrades", "_upgradeRateFood"},
    {Purchase::Castle, "_tabUpgrades", "_upgradeHealthCastle"},
};

constexpr std::array<const char*, 3> SlotButtons = {"_cardOne", "_cardTwo", "_cardThree"};

// ---------------------------------------------------------------- the bot

class Bot {
public:
    Bot(const BalanceBotDef& def, Scene& scene, Input& input, GameSceneParts& parts)
        : _def(def), _scene(scene), _parts(parts), _runner(scene, input, RunnerDef()), _pace(def.seed) {}

    BotRun Play();

private:
    ScriptRunnerDef RunnerDef() {
        ScriptRunnerDef d;
        d.currentScreen = [this] { return CurrentScreenName(_scene, _parts); };
        return d;
    }

    // ---- reading the screen

    DataGame& Record() const { return Data()->Data; }
    DataManager* Data() const {
        SceneReferences* refs = SceneReferences::Registered(_scene);
        return refs ? refs->Find<DataManager>() : nullptr;
    }
    const AuthoredTables& Tables() const {
        SceneReferences* refs = SceneReferences::Registered(_scene);
        return *refs->Find<ScriptTableObjectReference>();
    }
    const EvolveConfig& Timeline() const {
        return Tables().TimelineEvolveConfig[static_cast<size_t>(Record().CurrentTimeline)];
    }
    bool LastTimeline() const {
        return Record().CurrentTimeline + 1 >= static_cast<int>(Tables().TimelineEvolveConfig.size());
    }
    bool LastAge() const { return Record().CurrentAge + 1 >= static_cast<int>(Timeline().AgeConfigs.size()); }
    std::string Screen() const { return CurrentScreenName(_scene, _parts); }
    Node* Shown(std::string_view name) const {
        Node* node = _scene.Find(name);
        return node && node->ActiveInHierarchy() ? node : nullptr;
    }
    double Minutes() const { return static_cast<double>(_runner.FramesRun()) * FrameMinutes; }

    // ---- acting as a player

    /// A tap on the named control; false when it is not there to be tapped.
    bool Tap(std::string_view name) {
        Node* node = Shown(name);
        if (!node) return false;
        const ScriptResult result = _runner.Run("click " + node->Path(), "bot");
        if (!result.ok) Log::Debug("The bot's tap did not take: {}", result.message);
        return result.ok;
    }
    void Wait(int frames) { _runner.Run(fmt::format("frames {}", frames), "bot"); }

    // ---- the wallet: every change is earned or spent

    void Count() {
        const double coins = Record().Coin;
        if (coins > _lastCoins) _earned += coins - _lastCoins;
        if (coins < _lastCoins) _spent += _lastCoins - coins;
        _lastCoins = coins;
        const std::pair<int, int> where{Record().CurrentTimeline, Record().CurrentAge};
        if (where != _where) {
            // An advance belongs to the age it leaves, with what it cost.
            ++_run.advances;
            if (!_run.battles.empty()) {
                _run.battles.back().coinsEarned += _earned;
                _run.battles.back().coinsSpent += _spent;
                _earned = _spent = 0;
            }
            _where = where;
            _lastBattleWon = false;
            _bestUnlocked = Record().BattleUnlocked;
            _bestWallet = Record().Coin;
            _battlesWithoutProgress = 0;
            _topLosses = _retreat = 0;
        }
    }

    // ---- one step of play

    bool Reached() const {
        return (_def.advances && _run.advances >= *_def.advances) ||
               (_def.battles && static_cast<int>(_run.battles.size()) >= *_def.battles) ||
               (!_def.advances && LastTimeline() && LastAge());
    }
    bool FollowHint();
    bool PlayBattleStep();
    bool AnswerPopup();
    bool CollectMission();
    Purchase Wanted() const;
    Purchase Cheapest(double budget) const;
    bool Shop();
    bool AnswerOverlays();
    bool VisitCards();
    bool TapAt(Node& node);
    bool StartBattle();
    void BeginBattle();
    void CloseBattle();

    // Whether the policy shops, evolves, watches the advertisements and summons (all but the idle one).
    bool Progresses() const { return _def.policy != BotPolicy::Idle; }
    /// The casual player's next pause between two units: uniform in its range, from its own draws so
    /// that the game's random sequence is the same for every policy.
    double NextSendPauseMinutes() {
        const double u = static_cast<double>(_pace() >> 11) * 0x1.0p-53;
        return (CasualSendMinSeconds + u * (CasualSendMaxSeconds - CasualSendMinSeconds)) / 60.0;
    }

    const BalanceBotDef& _def;
    Scene& _scene;
    GameSceneParts& _parts;
    ScriptRunner _runner;
    BotRun _run;
    std::mt19937_64 _pace;
    double _nextSendAt = 0; // the casual player sends no unit before this minute

    double _lastCoins = 0, _earned = 0, _spent = 0;
    std::pair<int, int> _where{0, 0};
    // The battle being played: when it began and what the popup said.
    bool _inBattle = false;
    double _battleStart = 0;
    BattleRecord _pending;
    double _popupSince = -1;
    bool _askedDouble = false;
    double _lastProgress = 0;
    int _lossesInARow = 0;
    int _topLosses = 0; // battles lost in a row at the highest battle unlocked
    int _bestUnlocked = 1;
    double _bestWallet = 0;
    int _battlesWithoutProgress = 0;
    int _retreat = 0;            // how many battles below the highest one the next is played
    bool _atTop = false;         // the battle under way is the highest one unlocked
    bool _lastBattleWon = false; // the age's last battle was won
    // A purchase that did not take this visit is not tried again until the next battle.
    std::vector<Purchase> _refused;
    // The summon screen: visited once between two battles; cards opened for an upgrade on this visit.
    bool _cardsVisited = false;
    std::set<const Node*> _opened;
    int _upgradesTried = 0;
};

// The tutorial points with a hand: tap what it points at, as a newcomer does.
bool Bot::FollowHint() {
    Node* hint = _scene.Get(_parts.menu.ClickHereAnimation);
    if (!hint || !hint->ActiveInHierarchy()) return false;
    const Vec2 point = UiSystem::TapPoint(*hint);
    const std::string path = ScriptRunner::ClickPathAt(_scene, point);
    if (path.empty()) return false;
    Log::Debug("The bot follows the hint to {}", path);
    return _runner.Run("click " + path, "bot").ok;
}

// Sends the most valuable affordable unit: the highest unlocked slot whose food is there.
bool Bot::PlayBattleStep() {
    const Node* bar = _scene.Get(_parts.screen.ToolBar);
    const ToolBarInGame* toolbar = bar ? bar->GetComponent<ToolBarInGame>() : nullptr;
    if (!toolbar || !bar->ActiveInHierarchy()) return false;
    const AgeConfig& age = Timeline().AgeConfigs[static_cast<size_t>(Record().CurrentAge)];
    const bool casual = _def.policy == BotPolicy::Casual;
    if (casual && Minutes() < _nextSendAt) return false;
    const std::array<bool, 3> unlocked = {true, Record().CharacterTwoHaveUnlock,
                                          Record().CharacterThreeHaveUnlock};
    for (int slot = 2; slot >= 0; --slot) {
        const size_t s = static_cast<size_t>(slot);
        if (unlocked[s] && static_cast<float>(toolbar->AmountFood()) >= age.FoodProduceEntity[s]) {
            const bool sent = Tap(SlotButtons[s]);
            if (sent && casual) _nextSendAt = Minutes() + NextSendPauseMinutes();
            return sent;
        }
    }
    return false;
}

// The popup's collect: doubled when the advertisement stand-in offers it, else the plain return.
bool Bot::AnswerPopup() {
    const bool victory = Shown("_victoryPopup") != nullptr, defeat = Shown("_defeatPopup") != nullptr;
    if (!victory && !defeat) {
        _popupSince = -1;
        return false;
    }
    if (_popupSince < 0) {
        _popupSince = Minutes();
        _askedDouble = false;
        _pending.won = victory;
    }
    const double shownSeconds = (Minutes() - _popupSince) * 60.0;
    if (shownSeconds < 0.5) return false;
    if (Progresses() && !_askedDouble) {
        _askedDouble = true;
        if (Tap(victory ? "_collectMoreInVictoryBtn" : "_collectMoreInDefeatBtn")) {
            Log::Debug("The bot asks for the doubled collect");
            return true;
        }
    }
    // No advertisement came in time: the plain return.
    if (shownSeconds < 6.0 && _askedDouble && Progresses()) return false;
    return Tap(victory ? "_backInVictoryBtn" : "_backInDefeatBtn");
}

bool Bot::CollectMission() {
    const Node* node = _scene.Get(_parts.missions.MissionUI);
    const MissionUI* mission = node ? node->GetComponent<MissionUI>() : nullptr;
    if (!mission || !mission->IsWaitingForCollection()) return false;
    return Tap(node->Name());
}

Purchase Bot::Wanted() const {
    if (!Progresses()) return Purchase::None;
    const DataGame& r = Record();
    const double coins = r.Coin;
    auto open = [&](Purchase p) { return std::find(_refused.begin(), _refused.end(), p) == _refused.end(); };
    // Saving for the evolve: a purchase is worth it while it costs at most a quarter of what the evolve
    // still needs, so the wallet ends up reaching the evolve rather than feeding ever dearer levels.
    double budget = coins;
    if (LastAge()) {
        // The last age's battles fill the wallet the next timeline starts with: travel once they are
        // all won, or once the highest one is out of reach.
        const bool done = _lastBattleWon || _topLosses >= RetreatAfterLosses;
        if (!LastTimeline() && done && open(Purchase::Travel)) return Purchase::Travel;
        // What the next timeline's first evolve costs stays in the wallet.
        if (!LastTimeline())
            budget = coins - Tables()
                                 .TimelineEvolveConfig[static_cast<size_t>(r.CurrentTimeline) + 1]
                                 .EvolveCostAndRewards.front()
                                 .Cost;
    } else {
        const double cost = Timeline().EvolveCostAndRewards[static_cast<size_t>(r.CurrentAge)].Cost;
        if (coins >= cost && open(Purchase::Evolve)) return Purchase::Evolve;
        budget = std::min(coins, (cost - coins) * SavingShare);
    }
    if (_def.policy == BotPolicy::Casual) return Cheapest(budget);
    if (!r.CharacterTwoHaveUnlock && budget >= GetPriceUnlockCharacter(1, r.CurrentAge, r.CurrentTimeline) &&
        open(Purchase::SlotTwo))
        return Purchase::SlotTwo;
    if (!r.CharacterThreeHaveUnlock &&
        budget >= GetPriceUnlockCharacter(2, r.CurrentAge, r.CurrentTimeline) && open(Purchase::SlotThree))
        return Purchase::SlotThree;
    // The cheaper of the two level upgrades.
    const bool food = budget >= r.CurrentCoinNeedToUpgradeFood && open(Purchase::Food);
    const bool castle = budget >= r.CurrentCoinNeedToUpgradeHealthCastle && open(Purchase::Castle);
    if (food && (!castle || r.CurrentCoinNeedToUpgradeFood <= r.CurrentCoinNeedToUpgradeHealthCastle))
        return Purchase::Food;
    if (castle) return Purchase::Castle;
    return Purchase::None;
}

// The casual player's pick: whichever affordable upgrade costs least, slots and levels alike.
Purchase Bot::Cheapest(double budget) const {
    const DataGame& r = Record();
    const std::pair<Purchase, double> offers[] = {
        {Purchase::SlotTwo,
         r.CharacterTwoHaveUnlock ? -1.0 : GetPriceUnlockCharacter(1, r.CurrentAge, r.CurrentTimeline)},
        {Purchase::SlotThree,
         r.CharacterThreeHaveUnlock ? -1.0 : GetPriceUnlockCharacter(2, r.CurrentAge, r.CurrentTimeline)},
        {Purchase::Food, r.CurrentCoinNeedToUpgradeFood},
        {Purchase::Castle, r.CurrentCoinNeedToUpgradeHealthCastle},
    };
    Purchase best = Purchase::None;
    double bestPrice = 0;
    for (const auto& [purchase, price] : offers) {
        const bool open = std::find(_refused.begin(), _refused.end(), purchase) == _refused.end();
        if (price < 0 || price > budget || !open || (best != Purchase::None && price >= bestPrice)) continue;
        best = purchase;
        bestPrice = price;
    }
    return best;
}

// On the upgrade screen: one purchase per step, through its tab; false when there is nothing to buy.
bool Bot::Shop() {
    const Purchase wanted = Wanted();
    if (wanted == Purchase::None) return false;
    if (Screen() != "UpgradeUI") {
        if (!Tap("_upgradeBtn")) _refused.push_back(wanted); // the tab does not answer yet
        Wait(60);
        return true;
    }
    // The age strip opens after an advance; it closes once its animation lets it.
    if (Tap("_exitDetailAge")) {
        Wait(30);
        return true;
    }
    const PurchaseControl& control =
        *std::find_if(std::begin(PurchaseControls), std::end(PurchaseControls),
                      [&](const PurchaseControl& c) { return c.purchase == wanted; });
    const std::pair<int, int> before{Record().CurrentTimeline, Record().CurrentAge};
    const double coins = Record().Coin;
    if (!Shown(control.button)) Tap(control.tab);
    const bool tapped = Tap(control.button);
    Wait(30);
    const bool took =
        Record().Coin < coins || std::pair{Record().CurrentTimeline, Record().CurrentAge} != before;
    if (!tapped || !took)
        _refused.push_back(wanted);
    else {
        _lossesInARow = _battlesWithoutProgress = 0;
        _bestWallet = Record().Coin;
    }
    // The advance's animation runs on real time; the strip's close answers when it ends.
    if (wanted == Purchase::Evolve || wanted == Purchase::Travel) Wait(360);
    return true;
}

// What covers the screen until it is answered, whatever the policy: the rating prompt (five stars, as
// a contented player gives) and a summon's reveal (its close answers once the last card is shown).
bool Bot::AnswerOverlays() {
    if (Shown("RateGame/main")) {
        for (const char* control : {"RateGame/main/star[4]", "_OkRateBtn", "_OkBackBtn"})
            if (Tap(control)) break;
        Wait(30);
        return true;
    }
    // An advertisement is watched to its end: closing it early forfeits the reward.
    if (Shown("AdsManager/AdvertisementPanel")) {
        Wait(30);
        return true;
    }
    if (Shown("_rewardGacha")) {
        if (!Tap("_exitGetRewardGacha")) Wait(30);
        return true;
    }
    return false;
}

bool Bot::TapAt(Node& node) {
    const Vec2 point = UiSystem::TapPoint(node);
    return _runner.Run(fmt::format("tap {} {}", point.x, point.y), "bot").ok;
}

// Gems buy summons (ten at once when they reach), and every card whose pieces suffice is levelled up.
bool Bot::VisitCards() {
    if (!Progresses() || _cardsVisited) return false;
    const bool summon = Record().Gem >= SummonPrice;
    if (Screen() != "GachaUI") {
        if (!summon) return false;
        if (!Tap("_gachaBtn")) _cardsVisited = true; // the tab does not answer yet
        Wait(60);
        return true;
    }
    if (Node* popup = Shown("_updateCardPopup")) {
        Node* upgrade = popup->Find("_upgradeCardBtn");
        Node* exit = popup->Find("_exit");
        if (upgrade && upgrade->ActiveInHierarchy() && _upgradesTried < 40 && TapAt(*upgrade)) {
            ++_upgradesTried;
            Wait(10);
            return true;
        }
        if (exit) TapAt(*exit);
        Wait(10);
        return true;
    }
    if (summon) {
        const bool tapped = Tap(Record().Gem >= TenSummonPrice ? "_gachaTenTime" : "_gachaOneTime");
        Wait(30);
        if (!tapped) _cardsVisited = true;
        return true;
    }
    if (const Node* grid = Shown("_contentCardHolder")) {
        for (Node* cell : grid->Children()) {
            const Node* ready = cell->Find("_ableUpgrade");
            if (ready && ready->ActiveInHierarchy() && !_opened.contains(cell)) {
                _opened.insert(cell);
                _upgradesTried = 0;
                TapAt(*cell);
                Wait(20);
                return true;
            }
        }
    }
    _cardsVisited = true;
    return false;
}

bool Bot::StartBattle() {
    if (Screen() != "BattleUI") {
        if (Tap("_exitDetailAge")) {
            Wait(30);
            return true;
        }
        const bool tapped = Tap("_battleUIBtn");
        Wait(60);
        return tapped;
    }
    // The highest battle unlocked; after losing it twice, a battle lower, as long as that one is lost too.
    const int target = std::max(1, Record().BattleUnlocked - _retreat);
    const char* arrow = Record().CurrentBattle > target   ? "_previousBattle"
                        : Record().CurrentBattle < target ? "_nextBattle"
                                                          : nullptr;
    if (arrow) {
        const bool tapped = Tap(arrow);
        Wait(60); // the backgrounds sweep
        if (tapped) return true;
    }
    return Tap("_battleBtn");
}

// However it was started (the start button, or the tutorial's hand on it), a battle is under way.
void Bot::BeginBattle() {
    _inBattle = true;
    _battleStart = Minutes();
    _pending = {};
    _pending.player = _def.player;
    _pending.seed = _def.seed;
    _pending.timeline = Record().CurrentTimeline;
    _pending.age = Record().CurrentAge;
    _pending.battle = Record().CurrentBattle;
    _atTop = Record().CurrentBattle >= Record().BattleUnlocked;
    _pending.dungeon = Game::InDungeonBattle();
    _lastProgress = Minutes();
    _refused.clear();
    _cardsVisited = false;
    _opened.clear();
}

// The popup is gone and the coins have landed: the battle's record is complete.
void Bot::CloseBattle() {
    _inBattle = false;
    Wait(180); // the coin burst
    Count();
    _pending.index = static_cast<int>(_run.battles.size()) + 1;
    _pending.battleMinutes = Minutes() - _battleStart;
    _pending.gameMinutes = Minutes();
    _pending.coinsEarned = _earned;
    _pending.coinsSpent = _spent;
    _pending.coins = Record().Coin;
    _earned = _spent = 0;
    _lossesInARow = _pending.won ? 0 : _lossesInARow + 1;
    // Saving towards the evolve is progress too, for a player who evolves.
    const bool saving = Progresses() && Record().Coin > _bestWallet;
    if (saving) _bestWallet = Record().Coin;
    if (Record().BattleUnlocked > _bestUnlocked || saving) {
        _bestUnlocked = std::max(_bestUnlocked, Record().BattleUnlocked);
        _battlesWithoutProgress = 0;
    } else {
        ++_battlesWithoutProgress;
    }
    const bool top = _atTop;
    _lastBattleWon = _pending.won && _pending.battle >= LastBattle;
    if (_pending.won) {
        // A win below the top earns the coins for one more try at it.
        _retreat = 0;
        _topLosses = top ? 0 : RetreatAfterLosses - 1;
    } else if (top && ++_topLosses >= RetreatAfterLosses) {
        _retreat = 1;
    } else if (!top) {
        ++_retreat;
    }
    _run.battles.push_back(_pending);
    if (_def.onBattle) _def.onBattle(_pending);
}

BotRun Bot::Play() {
    _lastCoins = Record().Coin;
    _where = {Record().CurrentTimeline, Record().CurrentAge};
    Wait(60);
    while (!Reached()) {
        Count();
        const auto where = [&] {
            return fmt::format("timeline {} age {} battle {}", Record().CurrentTimeline + 1,
                               Record().CurrentAge + 1, Record().CurrentBattle);
        };
        if (Minutes() > WholeRunMinutesLimit)
            return _run.stuck = fmt::format("at {}: {:.0f} hours of play without reaching the goal", where(),
                                            Minutes() / 60),
                   _run;
        if (!_inBattle && Game::GetGameBegin()) BeginBattle();
        if (AnswerOverlays()) continue;
        if (_inBattle) {
            if (AnswerPopup()) continue;
            // Over once its popup is answered: back on the start button, or on another screen the
            // tutorial's hand led to.
            if (_popupSince < 0 && !Game::GetGameBegin() && (Shown("_battleBtn") || Screen() != "BattleUI")) {
                CloseBattle();
                continue;
            }
            // A battle that neither side can end is given up, as a player would.
            if (Minutes() - _battleStart > BattleMinutesLimit && _popupSince < 0) {
                if (!Tap("_surrenderBtn") && !Tap("_openSurrenderBtn")) Wait(30);
                continue;
            }
            if (!Game::GetGameBegin() || (!FollowHint() && !PlayBattleStep())) Wait(6);
            continue;
        }
        if (_lossesInARow >= LossesLimit && Wanted() == Purchase::None)
            return _run.stuck =
                       fmt::format("at {}: {} battles lost in a row and nothing affordable that helps",
                                   where(), _lossesInARow),
                   _run;
        if (_battlesWithoutProgress >= BattlesWithoutProgressLimit)
            return _run.stuck =
                       fmt::format("at {}: {} battles without a new battle, a purchase or an advance",
                                   where(), _battlesWithoutProgress),
                   _run;
        if (Minutes() - _lastProgress > IdleMinutesLimit)
            return _run.stuck =
                       fmt::format("at {} on the {} screen: no battle could be started for {:.0f} minutes",
                                   where(), Screen(), IdleMinutesLimit),
                   _run;
        if (FollowHint()) {
            Wait(10);
            continue;
        }
        if (CollectMission()) {
            Wait(60);
            continue;
        }
        if (Shop()) continue;
        if (VisitCards()) continue;
        if (!StartBattle()) Wait(30);
    }
    return _run;
}

} // namespace

// ---------------------------------------------------------------- playing a progression

const char* PolicyName(BotPolicy policy) {
    for (const PolicyEntry& p : Policies)
        if (p.policy == policy) return p.name;
    return "steady";
}

std::optional<BotPolicy> PolicyNamed(std::string_view name) {
    for (const PolicyEntry& p : Policies)
        if (name == p.name) return p.policy;
    return std::nullopt;
}

BotRun PlayProgression(const BalanceBotDef& def) {
    BotRun failed;
    SpriteCatalog catalog;
    if (std::string problem = catalog.Load(AssetPath("art")); !problem.empty())
        return failed.error = problem, failed;
    NullBackend backend;
    Random::Seed(def.seed);

    // What the scene points into: declared first, so it outlives the scene.
    GameSceneParts parts;
    Scene scene;
    Input& input = scene.AddSystem<Input>();
    scene.SetPrefs(Prefs::Open(def.dataFolder + "/prefs.json"));
    scene.AddSystem<UiSystem>();
    scene.AddSystem<RenderSystem>(backend.GetRenderer(), catalog).SetDrawEveryFrame(false);
    GameSceneDef sceneDef;
    sceneDef.dataFolder = def.dataFolder;
    if (std::string problem = BuildGameScene(scene, parts, std::move(sceneDef)); !problem.empty())
        return failed.error = problem, failed;
    Bot bot(def, scene, input, parts);
    return bot.Play();
}

} // namespace lb
