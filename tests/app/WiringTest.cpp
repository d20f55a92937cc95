// Every node handle a built screen holds names a live node of the built game scene: a control whose
// handle was never set does nothing, silently, so the wiring is checked here, screen by screen.

#include "GameSceneFixture.h"

#include "app/layouts/SaveFailureNoticeLayout.h"
#include "console/CheatingConsole.h"
#include "missions/MissionUI.h"
#include "platform/scene/DefFields.h"
#include "screens/BattleUI.h"
#include "screens/CardPurchaseShop.h"
#include "screens/DungeonUI.h"
#include "screens/GachaUI.h"
#include "screens/HeaderUI.h"
#include "screens/LoadingGame.h"
#include "screens/NavigationBar.h"
#include "screens/PauseMenu.h"
#include "screens/RateGame.h"
#include "screens/SaveFailureNotice.h"
#include "screens/SettingsPanel.h"
#include "screens/ShopUI.h"
#include "screens/SummoningRateVisual.h"
#include "screens/ToolBarInGame.h"
#include "screens/UpdateCard.h"
#include "screens/UpgradeUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

namespace lb::test {
namespace {

/// The handles of one kind of component, by field name, one list a component of that kind.
using Wiring = std::vector<std::vector<std::pair<std::string, NodeHandle>>>;

template <typename Def> std::vector<std::pair<std::string, NodeHandle>> HandlesOf(const Def& def) {
    std::vector<std::pair<std::string, NodeHandle>> handles;
    ForEachHandle(def, [&handles](const std::string& name, NodeHandle h) { handles.emplace_back(name, h); });
    return handles;
}

template <typename T> Wiring Of(const GameSceneFixture& game) {
    Wiring wiring;
    for (const T* component : game.All<T>())
        wiring.push_back(HandlesOf(component->Def()));
    return wiring;
}

struct Screen {
    const char* name;
    std::function<Wiring(const GameSceneFixture&)> wiring;
    std::set<std::string> mayBeEmpty; // handles the layout leaves empty; set, they must still resolve
};

TEST(Wiring, EveryHandleOfEveryBuiltScreenNamesALiveNode) {
    GameSceneFixture game(false);
    ASSERT_EQ(game.error, "");
    BuildSaveFailureNotice(game.scene); // the game adds it beside the scene, when it has a data folder
    const Screen screens[] = {
        {"BattleUI", Of<BattleUI>, {}},
        {"ToolBarInGame", Of<ToolBarInGame>, {}},
        {"UpgradeUI", Of<UpgradeUI>, {}},
        {"GachaUI", Of<GachaUI>, {}},
        {"UpdateCard", Of<UpdateCard>, {}},
        {"SummoningRateVisual", Of<SummoningRateVisual>, {}},
        // The dungeon's layout has no speed boost and no defeat buttons yet, nor a second victory button.
        {"DungeonUI",
         Of<DungeonUI>,
         {"_boostSpeedGame", "_collectMoreInVictoryBtn", "_backInDefeatBtn", "_collectMoreInDefeatBtn"}},
        {"ShopUI",
         [](const GameSceneFixture& g) {
             Wiring wiring;
             for (const ShopUI* shop : g.All<ShopUI>())
                 wiring.push_back(HandlesOf(ShopUIDef{shop->_cardPurchaseShops, shop->CoinCollectAnimation}));
             return wiring;
         },
         {}},
        {"CardPurchaseShop", Of<CardPurchaseShop>, {}},
        {"MissionUI", Of<MissionUI>, {"background"}}, // tints the panel's own Image
        {"HeaderUI", Of<HeaderUI>, {}},
        {"NavigationBar", Of<NavigationBar>, {}},
        {"PauseMenu", Of<PauseMenu>, {}},
        {"SettingsPanel", Of<SettingsPanel>, {}},
        {"CheatingConsole", Of<CheatingConsole>, {}},
        {"LoadingGame", Of<LoadingGame>, {}},
        {"RateGame", Of<RateGame>, {}},
        {"SaveFailureNotice", Of<SaveFailureNotice>, {}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        const Wiring wiring = screen.wiring(game);
        ASSERT_FALSE(wiring.empty()) << "the scene has no " << screen.name;
        for (const auto& handles : wiring) {
            ASSERT_FALSE(handles.empty());
            for (const auto& [field, handle] : handles) {
                if (!handle && screen.mayBeEmpty.contains(field)) continue;
                EXPECT_NE(game.scene.Get(handle), nullptr) << screen.name << "::" << field;
            }
        }
    }
}

} // namespace
} // namespace lb::test
