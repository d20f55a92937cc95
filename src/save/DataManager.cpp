/*
 * Loads the player record into memory, lets other code change it there, and writes it back when
 * SaveData is called. Loading happens in Awake: the stored text is parsed, fitted to the content
 * tables if they can be found, and credited with owed coins and gems. Prices follow at the end of
 * the first frame. The wallet, upgrade and card methods change only Data and what the screen
 * shows, so their callers must save; the reward windows save for themselves. Card updates and
 * lookups first merge duplicate records through one shared helper.
 */
#include "save/DataManager.h"

#include "config/CardTables.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace lb {
namespace {

// As a float this rounds up to 2147483648, which is what the stored price fields hold for a capped
// price.
constexpr int MaxPrice = std::numeric_limits<int>::max();

/// Single-precision price truncated toward zero; anything at or beyond 2^31 is capped.
int TruncatePrice(float price) {
    if (!(price < 2147483648.0f)) return MaxPrice; // also NaN
    if (price <= -2147483648.0f) return std::numeric_limits<int>::min();
    // Both range checks must come first, because converting a float outside the range of int is
    // undefined behaviour.
    return static_cast<int>(price);
}

// The power is worked out in double and rounded once to float; the price formulas then multiply in
// float.
float PowF(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// The action is taken by value so that the coroutine owns it while suspended; a reference could
// outlive the caller's temporary.
Routine AtEndOfFrame(std::function<void()> action) {
    co_await wait::EndOfFrame{};
    action();
}

} // namespace

// Data can be used from here on, but its price fields stay as loaded until the routine begun in
// Start recomputes them.
void DataManager::Awake() {
    LoadData();
}

void DataManager::Start() {
    // After every component of the scene exists, so the tables are in place.
    StartRoutine(AtEndOfFrame([this] { RefreshPrices(); }));
}

// A parsed record is fitted to the content. An empty or null text starts a new player without a
// message. An unreadable text is copied aside first, since the next SaveData overwrites
// StorageKey.
void DataManager::LoadData() {
    Prefs& prefs = GetScene().GetPrefs();
    const std::string text = prefs.GetString(StorageKey);
    ParsedDataGame parsed = ParseDataGame(text);
    if (parsed.data) {
        Data = std::move(*parsed.data);
        RepairToContent();
    } else {
        if (!parsed.error.empty())
            Log::Error(
                "The stored player record is unreadable ({}); kept it under \"{}\" and started a new player",
                parsed.error, KeepAside(text));
        Data = DataGame::NewPlayer();
    }
    PayOwedFromLastRun();
}

// Tries the plain prefix, then the prefix with ".2", ".3" and so on, and stops at the first key
// that is free or already holds the same text. Earlier backups are therefore not overwritten.
std::string DataManager::KeepAside(const std::string& text) {
    Prefs& prefs = GetScene().GetPrefs();
    std::string key = BackupKeyPrefix;
    for (int i = 2; prefs.HasKey(key); ++i) {
        if (prefs.GetString(key) == text) return key;
        key = std::string(BackupKeyPrefix) + "." + std::to_string(i);
    }
    prefs.SetString(key, text);
    return key;
}

std::optional<RecordBounds> DataManager::ContentBounds() const {
    const SceneReferences* refs = SceneReferences::Registered(GetScene());
    const auto* tables = refs ? refs->Find<ScriptTableObjectReference>() : nullptr;
    if (!tables || tables->TimelineEvolveConfig.empty()) return std::nullopt;
    RecordBounds bounds;
    bounds.timelines = static_cast<int>(tables->TimelineEvolveConfig.size());
    bounds.agesPerTimeline = static_cast<int>(tables->TimelineEvolveConfig[0].AgeConfigs.size());
    // StartBattle looks up its music in AgeConfigs by battle number less one, so battles may not
    // outnumber ages: 5 ages give 5 battles, 8 ages still give 6.
    bounds.battles = std::min(bounds.agesPerTimeline, BattleCount);
    bounds.cards = static_cast<int>(tables->CardCollectionConfig.Cards.size());
    bounds.maxCardLevel = MaxCardLevel;
    // At least one level, so that index 0 stays valid even when the rating table is empty.
    bounds.summonLevels = std::max(1, static_cast<int>(tables->GachaRating.SummonCardLevelDetails.size()));
    return bounds;
}

void DataManager::RepairToContent() {
    const std::optional<RecordBounds> bounds = ContentBounds();
    if (!bounds) return;
    const std::vector<std::string> changes = RepairDataGame(Data, *bounds);
    if (changes.empty()) return;
    // Reads the stored text again rather than writing out Data, which is already repaired. This
    // must come before SaveData replaces that text.
    const std::string key = KeepAside(GetScene().GetPrefs().GetString(StorageKey));
    for (const std::string& change : changes)
        Log::Error("Stored player record: {} (the original is kept under \"{}\")", change, key);
    SaveData();
}

void DataManager::PayOwedFromLastRun() {
    Prefs& prefs = GetScene().GetPrefs();
    float paid[2] = {};
    const char* keys[2] = {CoinOwedKey, GemOwedKey};
    for (int gem = 0; gem < 2; ++gem) {
        const float owed = prefs.GetFloat(keys[gem]);
        // Owed amounts are positive and finite by construction; anything else is not a promise.
        if (owed > 0.0f && std::isfinite(owed)) paid[gem] = owed;
    }
    // The presence of a key decides, not its amount: a stored NaN pays nothing but still reaches
    // SaveData, which deletes both keys while nothing is owed in memory.
    if (!prefs.HasKey(CoinOwedKey) && !prefs.HasKey(GemOwedKey)) return;
    Data.Coin += paid[0];
    Data.Gem += paid[1];
    // One write: the wallet with the payment and nothing owed any more.
    SaveData();
    Log::Info("Paid {} coins and {} gems that an interrupted collection owed", paid[0], paid[1]);
}

// The pointer leads into the tables and is not owned. It is null when the tables are absent or the
// stored index lies outside them; callers then keep the stored base values.
const EvolveConfig* DataManager::CurrentTimeline() const {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    const auto* tables = refs.Find<ScriptTableObjectReference>();
    if (!tables) return nullptr;
    const int t = Data.CurrentTimeline;
    if (t < 0 || t >= static_cast<int>(tables->TimelineEvolveConfig.size())) return nullptr;
    return &tables->TimelineEvolveConfig[t];
}

// Base values come from the timeline's first age, whatever the current age is. The two prices do
// not use them: they follow from the levels and the age alone.
void DataManager::RefreshPrices() {
    if (const EvolveConfig* timeline = CurrentTimeline()) {
        Data.BaseCoinUpgradeFood = timeline->AgeConfigs[0].BaseCoinRateAddingFood;
        Data.BaseCoinUpgradeHealtCastle = timeline->AgeConfigs[0].BaseCoinHealthCastle;
    } else {
        Log::Error("No timeline {} in the tables; the upgrade base values were left as stored",
                   Data.CurrentTimeline);
    }
    Data.CurrentCoinNeedToUpgradeFood = static_cast<float>(GetPriceUpdateFoodProduce());
    Data.CurrentCoinNeedToUpgradeHealthCastle = static_cast<float>(GetPriceUpdateCastleHealth());
}

void DataManager::SaveData() {
    Prefs& prefs = GetScene().GetPrefs();
    // The wallet and the debt must change together: a stored payment whose debt key survived would
    // be paid again at the next start.
    Prefs::Batch together(prefs);
    prefs.SetString(StorageKey, ToJsonText(Data));
    const std::pair<const char*, float> owed[] = {{CoinOwedKey, _owedCoin}, {GemOwedKey, _owedGem}};
    for (const auto& [key, amount] : owed)
        if (amount > 0.0f)
            prefs.SetFloat(key, amount);
        else
            prefs.DeleteKey(key);
}

// Zero, negative and NaN amounts are ignored, so BattleUI can pass a difference that may be zero.
void DataManager::Owe(float amount, bool gem) {
    if (amount > 0.0f) (gem ? _owedGem : _owedCoin) += amount;
}

// Moves the amount from debt to wallet in memory, so their sum, which BattleUI uses for its
// advice, stays the same apart from rounding. The caller has to save.
void DataManager::PayOwed(float amount, bool gem) {
    float& owed = gem ? _owedGem : _owedCoin;
    // Shares of a split amount do not add up exactly; a remainder below a thousandth is rounding.
    owed -= amount;
    // This also clears a negative remainder: with 5 owed and 8 paid, -3 becomes 0 while the wallet
    // still gains 8.
    if (owed < 0.001f) owed = 0.0f;
    if (gem)
        IncreaseGem(amount);
    else
        IncreaseCoin(amount);
}

// Two to the power 3 x age is 8^age. Level 2 at age 1 gives 1.44 x 30 x 8 = 345.6, so the price is
// 345.
int DataManager::CastleHealthPrice(float level, int age) {
    const float ageFactor = PowF(2.0f, static_cast<float>(3 * age));
    return TruncatePrice(PowF(1.2f, level) * 30.0f * ageFactor);
}

// Age plays no part here. Level 2 gives 1.3924 x 8 = 11.1392, so the price is 11.
int DataManager::FoodProducePrice(float level) {
    return TruncatePrice(PowF(1.18f, level) * 8.0f);
}

// Computed from the level and age at the moment of the call. SetCurrentAge alone changes this
// result but not the stored CurrentCoinNeedToUpgradeHealthCastle.
int DataManager::GetPriceUpdateCastleHealth() const {
    return CastleHealthPrice(Data.CurrentLevelHealth, Data.CurrentAge);
}

int DataManager::GetPriceUpdateFoodProduce() const {
    return FoodProducePrice(Data.CurrentLevelFood);
}

// The label is rounded down, so 9.8 coins show as 9 and never as more than the wallet holds; the
// fraction stays in Data. Notice icons are refreshed for coins but not for gems.
void DataManager::RefreshCoin() {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    if (auto* header = refs.Get<IHeaderLabels>(refs.HeaderUI)) header->UpdateTextCoin(std::floor(Data.Coin));
    if (auto* screens = refs.Get<INoticeIcons>(refs.UIManager)) screens->UpdateNoticeIcon();
}

void DataManager::RefreshGem() {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    if (auto* header = refs.Get<IHeaderLabels>(refs.HeaderUI)) header->UpdateTextGem(std::floor(Data.Gem));
}

// This and the five methods below change memory and the header only. The refresh comes last
// because it reads the new balance from Data.
void DataManager::DecreaseCoin(float amount) {
    Data.Coin -= amount;
    RefreshCoin();
}
void DataManager::IncreaseCoin(float amount) {
    Data.Coin += amount;
    RefreshCoin();
}
void DataManager::SetCoin(float amount) {
    Data.Coin = amount;
    RefreshCoin();
}
void DataManager::DecreaseGem(float amount) {
    Data.Gem -= amount;
    RefreshGem();
}
void DataManager::IncreaseGem(float amount) {
    Data.Gem += amount;
    RefreshGem();
}
void DataManager::SetGem(float amount) {
    Data.Gem = amount;
    RefreshGem();
}

void DataManager::RefreshBattleStats() {
    if (auto* battle = FindComponentInScene<IBattleStats>(GetScene())) battle->UpdateStatFoodAndCastle();
}

// The level is cleared before the price is computed from it, which gives 8. Unlike
// UpdateLevelFood, this does not refresh the battle's stats.
void DataManager::ResetLevelFood() {
    Data.CurrentLevelFood = 0.0f;
    if (const EvolveConfig* timeline = CurrentTimeline())
        Data.BaseCoinUpgradeFood = timeline->AgeConfigs[0].BaseCoinRateAddingFood;
    Data.CurrentCoinNeedToUpgradeFood = static_cast<float>(GetPriceUpdateFoodProduce());
}

// The price still depends on the age: 30 at age 0, 240 at age 1. A caller changing both must set
// the age first.
void DataManager::ResetLevelCastle() {
    Data.CurrentLevelHealth = 0.0f;
    if (const EvolveConfig* timeline = CurrentTimeline())
        Data.BaseCoinUpgradeHealtCastle = timeline->AgeConfigs[0].BaseCoinHealthCastle;
    Data.CurrentCoinNeedToUpgradeHealthCastle = static_cast<float>(GetPriceUpdateCastleHealth());
}

// The order matters: the new level sets the next price, then the battle reads its stats again.
// Taking the coins and saving are left to the caller.
void DataManager::UpdateLevelFood() {
    Data.CurrentLevelFood += 1.0f;
    Data.CurrentCoinNeedToUpgradeFood = static_cast<float>(GetPriceUpdateFoodProduce());
    RefreshBattleStats();
}

void DataManager::UpdateLevelCastle() {
    Data.CurrentLevelHealth += 1.0f;
    Data.CurrentCoinNeedToUpgradeHealthCastle = static_cast<float>(GetPriceUpdateCastleHealth());
    RefreshBattleStats();
}

void DataManager::SetLevelCastle(int level) {
    Data.CurrentLevelHealth = static_cast<float>(level);
    Data.CurrentCoinNeedToUpgradeHealthCastle = static_cast<float>(GetPriceUpdateCastleHealth());
    RefreshBattleStats();
}

void DataManager::AddingNewCard(int id, bool& isNew) {
    isNew = false;
    const auto& cards = Data.DataCards;
    const auto first =
        std::find_if(cards.begin(), cards.end(), [id](const DataCard& c) { return c.ID == id; });
    if (first != cards.end()) {
        // The first record's count is the one raised, and pieces on later duplicates are dropped:
        // records with 2 and 5 pieces become one with 3.
        UpdateCardPiece(id, first->Piece + 1);
        return;
    }
    isNew = true;
    // Growing the list can move its storage, so references to cards taken through GetAllDataCard
    // must not be kept across this call.
    Data.DataCards.emplace_back(id);
}

// For id 7 in the list 7, 3, 7, 5, 7 the matches are 0, 2 and 4. Removing 2 moves the last 7 into
// its slot; origin finds it there, and 5 replaces it, leaving 7, 3, 5. The order of other cards
// can change, so indices held from before are stale.
int DataManager::ReduceDuplicates(int id) {
    std::vector<DataCard>& cards = Data.DataCards;
    // Each later duplicate's slot takes the list's last record, which then leaves; `origin` follows
    // every record so a duplicate that was itself moved is still found.
    std::vector<size_t> origin(cards.size());
    std::iota(origin.begin(), origin.end(), size_t{0});
    std::vector<size_t> matches;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].ID == id) matches.push_back(i);
    if (matches.empty()) return -1;
    for (size_t k = 1; k < matches.size(); ++k) {
        const size_t slot =
            static_cast<size_t>(std::find(origin.begin(), origin.end(), matches[k]) - origin.begin());
        cards[slot] = cards.back();
        origin[slot] = origin.back();
        cards.pop_back();
        origin.pop_back();
    }
    // Each refilled slot lies behind the first match, so that record has not moved and this equals
    // matches[0].
    return static_cast<int>(std::find(origin.begin(), origin.end(), matches[0]) - origin.begin());
}

void DataManager::UpdateCardLevel(int id, int level) {
    if (const int i = ReduceDuplicates(id); i >= 0) Data.DataCards[i].Level = level;
}

void DataManager::UpdateCardPiece(int id, int piece) {
    if (const int i = ReduceDuplicates(id); i >= 0) Data.DataCards[i].Piece = piece;
}

// Even this lookup can shorten and reorder the live list, which is why it is not const.
std::optional<DataCard> DataManager::GetDataCard(int id) {
    const int i = ReduceDuplicates(id);
    if (i < 0) return std::nullopt;
    return DataCard(Data.DataCards[i]);
}

void DataManager::UpdateAmountSummon(int amount) {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    const auto* tables = refs.Find<ScriptTableObjectReference>();
    // A level below 0 (an edited record) is not in the table: nothing is counted rather than read outside it.
    if (tables) tables->GachaRating.CountSummons(Data.LevelGacha, Data.AmountSummonRoll, amount);
}

void DataManager::LogEventTelemetry(const std::string& value) {
    if (TelemetryIsReady) _analytics->LogEvent(value);
}

void DataManager::RestartWindowIfDue(const std::string& key, float hours, int DataGame::*counter) {
    Prefs& prefs = GetScene().GetPrefs();
    const WallTime now = _clock->Now();
    if (prefs.HasKey(key)) {
        const std::string stored = prefs.GetString(key);
        if (const auto since = ParseIso8601(stored)) {
            const double elapsed = std::chrono::duration<double, std::ratio<3600>>(now - *since).count();
            // Exactly the full length counts as due: a 24-hour window begun at 10:00 restarts at
            // 10:00 the next day, not at 09:59. A clock set back gives a negative time and leaves
            // the window and count alone.
            if (elapsed < hours) return;
        } else {
            Log::Warning("Stored time \"{}\" under \"{}\" is unreadable; the reward window starts again",
                         stored, key);
        }
    }
    // The new window and its zeroed count in one write: apart, a kill between kept the old count for the
    // whole new window.
    Prefs::Batch together(prefs);
    prefs.SetString(key, FormatLocalIso8601(now));
    // Cleared before SaveData so that the record being written already holds the zero.
    Data.*counter = 0;
    SaveData();
}

double DataManager::WindowSecondsLeft(const std::string& key, float hours) const {
    Prefs& prefs = GetScene().GetPrefs();
    if (!prefs.HasKey(key)) return 0.0;
    const auto since = ParseIso8601(prefs.GetString(key));
    if (!since) return 0.0;
    const double elapsed = std::chrono::duration<double>(_clock->Now() - *since).count();
    // With 12 hours and 3 elapsed, 43200 - 10800 leaves 32400 seconds.
    return std::max(0.0, static_cast<double>(hours) * 3600.0 - elapsed);
}

// Asked anew at each call. Only the start of a window is stored, so a changed length also applies
// to the window already running.
float DataManager::GemWindowHours() const {
    if (const auto* remote = FindComponentInScene<IRemoteValues>(GetScene()))
        return remote->GemRewardWindowHours();
    return DefaultGemWindowHours;
}

double DataManager::SecondsUntilGemWindow() const {
    return WindowSecondsLeft(std::string(Constant::LAST_TIME_GET_GEM_REWARD), GemWindowHours());
}

// Returns no answer: it brings CurrentGemGetByRewardAds up to date, for callers to read
// afterwards. It uses the same key and length as SecondsUntilGemWindow, so both agree on when the
// window is due.
void DataManager::AbleGetGemByRewardAds() {
    RestartWindowIfDue(std::string(Constant::LAST_TIME_GET_GEM_REWARD), GemWindowHours(),
                       &DataGame::CurrentGemGetByRewardAds);
}

// A day counted from the stored time, not a calendar day: a window begun at 15:00 lasts until
// 15:00 the next day.
void DataManager::AbleGetFoodByRewardAds() {
    RestartWindowIfDue(std::string(Constant::LAST_TIME_GET_FOOD_REWARD), 24.0f,
                       &DataGame::CurrentFoodGetByRewardAds);
}

} // namespace lb
