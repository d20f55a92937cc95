#pragma once
// The save game: owner of the live player record, its storage under "datagame", the wallet, the
// upgrade prices, the owned cards, the summon progress, the reward windows and the analytics hook.
// Nothing is saved on a timer or at shutdown; callers call SaveData at their save points.

#include "config/SceneReferences.h"
#include "config/SceneServices.h"
#include "platform/core/Clock.h"
#include "platform/scene/Component.h"
#include "platform/system/AnalyticsClient.h"
#include "save/DataGame.h"

#include <memory>
#include <optional>
#include <string>

namespace lb {

struct EvolveConfig;

class DataManager : public Component, public ITelemetryLog {
public:
    /// Its field in the scene registry, for SceneReferences::Find.
    static constexpr NodeHandle SceneReferences::*RegistryField = &SceneReferences::DataManager;
    using DataGame = lb::DataGame;

    static constexpr const char* StorageKey = "datagame";
    /// Battle numbers run from 1 to this.
    static constexpr int BattleCount = 6;
    /// Where a stored text that cannot be used as it is gets kept; a number is appended when the key
    /// is taken. The same text is kept once, however many starts find it.
    static constexpr const char* BackupKeyPrefix = "datagame.unreadable";
    /// Coins and gems a collection has promised but not yet paid, stored with the record so that a
    /// restart pays what a crash interrupted, exactly once.
    static constexpr const char* CoinOwedKey = "CoinOwed";
    static constexpr const char* GemOwedKey = "GemOwed";

    /// The live record; every part of the game reads and writes this one object.
    DataGame Data;
    /// Set by the remote configuration when the analytics client can be used; not saved.
    bool TelemetryIsReady = false;
    /// Set by the remote configuration once its values are applied; not saved.
    bool LoadRemoveConfigSuccess = false;

    /// Test and assembly seams; allowed before the component is added or at any time after.
    void SetClock(std::shared_ptr<const Clock> clock) { _clock = std::move(clock); }
    void SetAnalyticsClient(std::shared_ptr<AnalyticsClient> client) { _analytics = std::move(client); }
    AnalyticsClient& Analytics() const { return *_analytics; }

    /// Writes the JSON text of Data under "datagame", and what is owed beside it, in one write.
    void SaveData();

    /// Promises `amount` coins (gems when `gem`), to be paid by PayOwed; stored at the next SaveData.
    void Owe(float amount, bool gem);
    /// Pays `amount` into the wallet (with its refresh) and takes it off what is owed.
    void PayOwed(float amount, bool gem);
    /// What is promised and not yet paid.
    float Owed(bool gem) const { return gem ? _owedGem : _owedCoin; }

    int GetCurrentMission() const { return Data.CurrentMission; }
    void UpdateCurrentMission() { Data.CurrentMission += 1; }
    void SetCurrentMission(int currentMission) { Data.CurrentMission = currentMission; }
    void UpdateProgressMission(float progress) { Data.CurrentProgressMission = progress; }

    /// 1.2^level x 30 x 8^age, single precision, truncated; capped at 2,147,483,647.
    static int CastleHealthPrice(float level, int age);
    /// 1.18^level x 8, single precision, truncated; capped at 2,147,483,647.
    static int FoodProducePrice(float level);
    /// The castle-health price at the record's level and age.
    int GetPriceUpdateCastleHealth() const;
    /// The food-rate price at the record's level.
    int GetPriceUpdateFoodProduce() const;

    // Wallet. No balance checks: callers compare first.
    void DecreaseCoin(float amount);
    void IncreaseCoin(float amount);
    void SetCoin(float amount);
    void DecreaseGem(float amount);
    void IncreaseGem(float amount);
    /// Puts back a balance read earlier (an undone grant), exactly; with the header's refresh.
    void SetGem(float amount);

    // Upgrade levels (the Update/Set forms refresh the battle's food rate and castle health).
    void ResetLevelFood();
    void ResetLevelCastle();
    void UpdateLevelFood();
    void UpdateLevelCastle();
    void SetLevelCastle(int level);

    void UnlockCharacterTwo() { Data.CharacterTwoHaveUnlock = true; }
    void UnlockCharacterThree() { Data.CharacterThreeHaveUnlock = true; }
    void LockCharacterTwo() { Data.CharacterTwoHaveUnlock = false; }
    void LockCharacterThree() { Data.CharacterThreeHaveUnlock = false; }

    /// A first copy appends a new card (isNew true); a later copy adds one piece (isNew false).
    void AddingNewCard(int id, bool& isNew);
    /// The three below first reduce duplicate records of `id` to the first; for an ID that is not
    /// owned they change nothing (and GetDataCard returns nullopt).
    void UpdateCardLevel(int id, int level);
    void UpdateCardPiece(int id, int piece);
    /// A copy of the record: changing it changes nothing stored.
    std::optional<DataCard> GetDataCard(int id);
    /// The live list itself.
    std::vector<DataCard>& GetAllDataCard() { return Data.DataCards; }

    /// Counts summoned cards toward the next summon level; at most one level per call, the excess
    /// carries over; nothing is counted at the last level.
    void UpdateAmountSummon(int amount);

    void SetCurrentAge(int value) { Data.CurrentAge = value; }
    void SetCurrentTimeline(int value) { Data.CurrentTimeline = value; }
    void SetBattleUnlock(int value) { Data.BattleUnlocked = value; }
    void SetLevelGacha(int value) { Data.LevelGacha = value; }

    /// What the loaded content can hold, for RepairDataGame; nullopt before the tables are registered.
    std::optional<RecordBounds> ContentBounds() const;

    /// Sends the event `value` with no parameters while TelemetryIsReady; otherwise drops it.
    void LogEventTelemetry(const std::string& value) override;

    /// Restart the gem (remote-configured hours, 12 by default) or food (24 h) reward window when it
    /// has run out or never started: store now, zero the counter, save. A stored time that cannot be
    /// read counts as a window that has run out.
    void AbleGetGemByRewardAds();
    void AbleGetFoodByRewardAds();
    /// Seconds until the gem window restarts; 0 when it is due (or none has started). Changes nothing.
    double SecondsUntilGemWindow() const;

    /// Default length of the gem window while no remote configuration answers.
    static constexpr float DefaultGemWindowHours = 12.0f;

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadData();
    /// Keeps `text` under a BackupKeyPrefix key unless one holds it already; the key used.
    std::string KeepAside(const std::string& text);
    void RepairToContent();
    void PayOwedFromLastRun();
    void RefreshPrices();
    void RefreshCoin();
    void RefreshGem();
    void RefreshBattleStats();
    const EvolveConfig* CurrentTimeline() const;
    /// Keeps only the first record of `id`; its index, or -1 when the ID is not owned.
    int ReduceDuplicates(int id);
    void RestartWindowIfDue(const std::string& key, float hours, int DataGame::*counter);
    /// Seconds left of the window stored under `key`; 0 when due, missing or unreadable.
    double WindowSecondsLeft(const std::string& key, float hours) const;
    float GemWindowHours() const;

    float _owedCoin = 0.0f;
    float _owedGem = 0.0f;
    std::shared_ptr<const Clock> _clock = std::make_shared<SystemClock>();
    std::shared_ptr<AnalyticsClient> _analytics = std::make_shared<RecordingAnalyticsClient>();
};

} // namespace lb
