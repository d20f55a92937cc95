#pragma once
// The bar shown during a battle: food grows on a progress bar at the food rate, three slot buttons send
// the player's units for food, and a button grants extra food for a rewarded advertisement. Food lives
// only for one battle and is never saved.

#include "battle/core/TypeEntity.h"
#include "config/UnitConfig.h"
#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"

#include <array>
#include <string>
#include <vector>

namespace lb {

class Constant;
class DataManager;
class SceneReferences;

/// The bar's scene references. Slot buttons carry a Button and a ButtonAnimation; labels a Label;
/// `_loading` and the icons an Image.
struct ToolBarInGameDef {
    std::array<NodeHandle, 3> _cards{};     // the three slot panels
    std::array<NodeHandle, 3> _iconCards{}; // unit icons
    NodeHandle _loading;                    // food progress bar (fill = progress)
    NodeHandle _textAmountFood;             // food counter
    NodeHandle _cardOne;
    NodeHandle _cardTwo;
    NodeHandle _cardThree;
    std::array<NodeHandle, 3> _cardBtnAnimations{}; // nodes carrying the slot buttons' ButtonAnimation
    std::array<NodeHandle, 3> _textFoodProduceEntities{};
    std::vector<NodeHandle> _ableBuyEntities; // not used
    NodeHandle _watchAdsAddFood;
    NodeHandle _textFoodGetByAdsReward;

    using Fields = FieldList<&ToolBarInGameDef::_cards, &ToolBarInGameDef::_iconCards,
                             &ToolBarInGameDef::_loading, &ToolBarInGameDef::_textAmountFood,
                             &ToolBarInGameDef::_cardOne, &ToolBarInGameDef::_cardTwo,
                             &ToolBarInGameDef::_cardThree, &ToolBarInGameDef::_cardBtnAnimations,
                             &ToolBarInGameDef::_textFoodProduceEntities, &ToolBarInGameDef::_ableBuyEntities,
                             &ToolBarInGameDef::_watchAdsAddFood, &ToolBarInGameDef::_textFoodGetByAdsReward>;
};

class ToolBarInGame : public Component {
public:
    /// Food granted by one advertisement, and the most advertisements that pay food in 24 hours.
    static constexpr int FoodByAdsReward = 20;
    static constexpr int MaxFoodAdsPerDay = 5;

    explicit ToolBarInGame(ToolBarInGameDef def = {}) : _def(std::move(def)) {}

    /// Prepares the bar for a battle: food, costs, icons, slots, the advertisement button.
    void PlayGame();
    /// Pays slot `type`'s cost (unless the driver's NoFood is set) and sends the player's unit; an
    /// unaffordable slot sends nothing and says so (the slot shakes, its cost flashes, a line tells the
    /// food missing). `typeEntity` is not used: the unit is always the player's.
    void SpawnOwn(EnemyType type, TypeEntity typeEntity = TypeEntity::Own);
    void UpdateAddingFoodRate(float rate) { _addingFoodRate = rate; }
    /// The advertisement button's flow: at most one per battle and five per 24 hours pay food; a video
    /// that cannot be shown leaves the button for another try.
    void WatchAdsAddFood();

    float Percent() const { return _percent; }
    int AmountFood() const { return _amountFood; }
    float AddingFoodRate() const { return _addingFoodRate; }
    bool IsTakeFoodByAdsReward() const { return _isTakeFoodByAdsReward; }
    bool TutSpawnUnit() const { return _tutSpawnUnit; }
    const ToolBarInGameDef& Def() const { return _def; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    SceneReferences* References() const;
    DataManager* Data() const;
    Constant* GetConstant() const;
    void ShowFood() const;
    void RefreshAffordability();
    void PressSlot(int index);

    ToolBarInGameDef _def;
    float _percent = 0.0f;
    int _amountFood = 0;
    float _addingFoodRate = 0.0f;
    bool _isTakeFoodByAdsReward = false;
    std::array<float, 3> _foodProduceEntities{};
    bool _tutSpawnUnit = false;
    bool _prepared = false; // PlayGame ran: the first frame keeps the rate set after it
};

} // namespace lb
