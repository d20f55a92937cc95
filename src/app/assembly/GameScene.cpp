/*
 * Assembles the playable scene by running the builders in dependency order. Each builder leaves
 * its handles in GameSceneParts or SceneReferences, and later steps pass them on, so the order of
 * the calls matters. Links to something built later are filled in afterwards by writing into the
 * earlier component. Loading problems travel back as text, with an empty string meaning success.
 * The remaining functions only report on the result: screen names, the current screen and a JSON
 * snapshot of the battle.
 */
#include "app/assembly/GameScene.h"

#include "app/layouts/BootLayout.h"
#include "app/layouts/FeedbackLayout.h"

#include "battle/castles/Castle.h"
#include "battle/step/Game.h"
#include "config/SceneReferences.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/files/Assets.h"
#include "platform/scene/Scene.h"
#include "presentation/CoinCollectAnimation.h"
#include "presentation/SetupCamera.h"
#include "presentation/SoundManager.h"
#include "screens/GachaUI.h"
#include "screens/Tabs.h"
#include "screens/ToolBarInGame.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "screens/UIStateBase.h"

namespace lb {
namespace {

// The sound bank is content too: a broken recipe stops the start like any other file.
std::string AddSound(Scene& scene, SceneReferences& refs, std::unique_ptr<AudioBackend> device) {
    std::string error;
    // The bank is loaded before the system and the node are made, so a bad file returns its
    // message with nothing added to the scene.
    std::optional<SoundBank> bank = SoundBank::Load(AssetPath("data/sounds.json"), error);
    if (!bank) return error;
    scene.AddSystem<AudioPlayer>(std::move(*bank), std::move(device));
    Node& node = scene.CreateNode("SoundManager");
    node.AddComponent<SoundManager>();
    refs.SoundManager = node.Handle();
    return {};
}

} // namespace

// Returns an empty string on success, or the first problem's text. Nothing is rolled back on
// failure: nodes already made stay in the scene and `parts` is filled only up to that step, so a
// caller must not use the scene after an error. `def` is taken by value because its audio device
// is moved out.
std::string BuildGameScene(Scene& scene, GameSceneParts& parts, GameSceneDef def) {
    std::string error;
    parts.battle = BattleSetup::Load(AssetPath("data"), AssetPath("art"), error);
    if (!parts.battle) return error;
    // The field's handles (canvas, camera, castles, driver) feed nearly every later step, so this
    // comes first. The setup itself stays in `parts` and is asked for a factory again near the
    // end.
    parts.field = parts.battle->Build(scene);

    SceneReferences& refs = SceneReferences::Instance(scene);
    if (std::string problem = AddSound(scene, refs, std::move(def.audio)); !problem.empty()) return problem;
    Node& tutorial = scene.CreateNode("TutorialManager");
    refs.TutorialManager = tutorial.Handle();
    tutorial.AddComponent<TutorialManager>();
    std::optional<ShopContent> shop = LoadShopContent(AssetPath("data"), error);
    if (!shop) return error;
    // Maps product ids to gem amounts for the offers paid with money; other offers are left out.
    // If two offers share an id, the later amount wins. This has to be read before `shop->Offers`
    // is moved into the shop page further down.
    std::map<std::string, float> packs;
    for (const ShopOffer& offer : shop->Offers)
        if (offer.Type == PurchaseType::Money) packs[offer.ProductId] = offer.AmountGem;
    if (std::string problem = CreateGameServices(
            scene, {def.dataFolder, AssetPath("data/services.json"), std::move(packs)}, parts.services);
        !problem.empty())
        return problem;

    // One rating prompt, reached by every screen that asks for a rating.
    parts.RateGame = BuildRatePrompt(
        scene, {.applicationIdentifier = parts.services.settings.identifiers.ApplicationIdentifier,
                .ratingPage = parts.services.settings.ratingPage,
                .opener = def.urlOpener});
    // The tutorial node is made before the services, but the prompt needs their settings, so it is
    // handed over only now.
    if (Node* node = scene.Get(refs.TutorialManager))
        node->GetComponent<TutorialManager>()->SetRateGame(parts.RateGame);

    // The battle screen replaces the battlefield's own coin counter.
    if (Node* counter = scene.Get(parts.field.CoinCounter)) counter->SetActive(false);
    BattleScreenDef screenDef;
    screenDef.canvas = parts.field.CanvasUI;
    screenDef.camera = parts.field.Camera;
    screenDef.rateGame = parts.RateGame;
    // If the scene has no such path, the holder keeps its default value and the build goes on.
    if (Node* ground = scene.Find("EnvironmentPlaceHolder/Ground"))
        screenDef.environmentHolder = ground->Handle();
    parts.screen = BuildBattleScreen(scene, screenDef);
    // The driver came with the battlefield, before this screen existed, so the handle is written
    // into its definition afterwards. The dungeon screen is linked the same way below.
    if (Node* driver = scene.Get(parts.field.Game))
        driver->GetComponent<Game>()->Def().BattleScreen = parts.screen.BattleUI;

    parts.upgrade = BuildUpgradeScreen(scene, {.canvas = parts.field.CanvasUI, .rateGame = parts.RateGame});
    parts.gacha = BuildGachaScreen(scene, {.canvas = parts.field.CanvasUI});
    // The gacha screen reports a setup failure through its component and not through the builder's
    // result, so it has to be asked here. If the component isn't found, this check passes
    // silently.
    if (const auto* gacha = scene.GetComponent<GachaUI>(parts.gacha.GachaUI);
        gacha && !gacha->SetupProblem().empty())
        return gacha->SetupProblem();

    parts.dungeon = BuildDungeonScreen(scene, {.canvas = parts.field.CanvasUI});
    if (Node* driver = scene.Get(parts.field.Game))
        driver->GetComponent<Game>()->Def().DungeonScreen = parts.dungeon.DungeonUI;

    // Needs the four screens built above. The shop's slot is not filled here; its page is taken
    // from the menu's own result once BuildMenu has run.
    MenuDef menuDef;
    menuDef.screens[TabIndex(CurrentUI::Battle)] = parts.screen.BattleUI;
    menuDef.screens[TabIndex(CurrentUI::Upgrade)] = parts.upgrade.UpgradeUI;
    menuDef.screens[TabIndex(CurrentUI::Gacha)] = parts.gacha.GachaUI;
    menuDef.screens[TabIndex(CurrentUI::Dungeon)] = parts.dungeon.DungeonUI;
    menuDef.noticeUpgrades = parts.upgrade.NoticeUpgrades;
    menuDef.noticeEvolution = parts.upgrade.NoticeEvolution;
    menuDef.screensCanvas = parts.field.CanvasUI;
    parts.menu = BuildMenu(scene, menuDef);
    BuildTapFeedback(scene);

    // Battle coins and mission gems fly to the header's counters.
    Node* header = scene.Get(parts.menu.HeaderUI);
    // The header exists only after BuildMenu, which is why missions, shop and coin animation are
    // wired this late. A missing header or label gives an empty handle instead of an error.
    Node* gemLabel = header ? header->Find("_textGem") : nullptr;
    std::optional<MissionContent> missions = LoadMissionContent(AssetPath("data"), error);
    if (!missions) return error;
    parts.missions = BuildMissionPanel(scene, {.panel = parts.screen.MissionUI,
                                               .battleScreen = parts.screen.BattleUI,
                                               .gemCounter = gemLabel ? gemLabel->Handle() : NodeHandle{},
                                               .content = std::move(*missions)});

    parts.shop = BuildShopPage(scene, {.page = parts.menu.screens[TabIndex(CurrentUI::Shop)],
                                       .gemCounter = gemLabel ? gemLabel->Handle() : NodeHandle{},
                                       .content = std::move(*shop)});

    Node* coinLabel = header ? header->Find("_textCoin") : nullptr;
    Node* burst = scene.Get(parts.screen.CoinCollectAnimation);
    // Without the label or the burst node the animation simply keeps the target it had.
    if (coinLabel && burst)
        if (auto* animation = burst->GetComponent<CoinCollectAnimation>())
            animation->SetTargetEndingPosition(coinLabel->Handle());

    // Created ahead of the console, which takes this node's handle.
    Node& camera = scene.CreateNode("SetupCamera");
    camera.AddComponent<SetupCamera>(
        SetupCameraDef{parts.field.Camera, parts.field.OwnCastle, parts.field.EnemyCastle});
    ConsoleDef consoleDef;
    consoleDef.cheating = parts.field.Cheating;
    consoleDef.toolBar = parts.screen.ToolBar;
    consoleDef.setupCamera = camera.Handle();
    consoleDef.entityFactory = parts.battle->Factory("EnemyEntityFactory");
    consoleDef.uiDisable = {parts.menu.screensCanvas, parts.menu.menuCanvas, parts.menu.hintCanvas};
    parts.console = BuildConsole(scene, consoleDef);
    parts.LoadingGame = BuildLoadingOverlay(scene, {.rateGame = parts.RateGame});
    parts.pause = BuildPauseMenu(scene);
    return {};
}

// The list is built on the first call, in the order of Tabs, and kept in a static, so the returned
// reference stays valid for later calls.
const std::vector<std::string>& ScreenClassNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> screens;
        for (const TabRow& tab : Tabs)
            screens.emplace_back(tab.screen);
        return screens;
    }();
    return names;
}

// Returns an empty string when the manager's node, its component or a current state is missing, so
// callers can ask at any time after the build.
std::string CurrentScreenName(const Scene& scene, const GameSceneParts& parts) {
    const Node* node = scene.Get(parts.menu.UIManager);
    const UIManager* manager = node ? node->GetComponent<UIManager>() : nullptr;
    const UIStateBase* current = manager ? manager->GetCurrentState() : nullptr;
    // Screens are named after their classes; pages not built yet share one placeholder class.
    return current ? current->GetNode().Name() : std::string();
}

// Most values come from Game's static functions; `scene` and `parts` serve only to find the tool
// bar. With null `parts`, "food" is null and the rest is still reported.
nlohmann::ordered_json BattleState(const Scene& scene, const GameSceneParts* parts) {
    // A missing castle gives a JSON null, which a reader can tell apart from a castle whose health
    // is 0. Type 1 is the player's side and type 2 the enemy's.
    auto health = [](int type) -> nlohmann::ordered_json {
        const Castle* castle = Game::GetCastle(type);
        return castle ? nlohmann::ordered_json(castle->Health()) : nlohmann::ordered_json();
    };
    nlohmann::ordered_json state;
    state["begin"] = Game::GetGameBegin();
    state["dungeon"] = Game::InDungeonBattle();
    state["own"] = Game::GetOwnEntity().size();
    state["enemy"] = Game::GetnemyEntity().size();
    state["ownCastle"] = health(1);
    state["enemyCastle"] = health(2);
    const Node* bar = parts ? scene.Get(parts->screen.ToolBar) : nullptr;
    const ToolBarInGame* toolbar = bar ? bar->GetComponent<ToolBarInGame>() : nullptr;
    state["food"] = toolbar ? nlohmann::ordered_json(toolbar->AmountFood()) : nlohmann::ordered_json();
    state["coinCollected"] = Game::GetCoinCollected();
    // What the cards give the player's side, and what the newest unit sent got from it.
    StatCastleAndFood& stats = Game::GetStatCastleAndFood();
    // Only stats that have a multiplier get a key. With none at all the value stays a JSON null
    // and not an empty object, since the first key is what turns it into an object.
    nlohmann::ordered_json cards;
    for (StatType type : AllStatTypes())
        if (const float* m = stats.Multiplier(type)) cards[std::string(ToString(type))] = *m;
    state["cards"] = cards;
    // back() needs a non-empty list, so without own units the key is left out altogether, unlike
    // the castle and food values, which become null.
    if (const auto& units = Game::GetOwnEntity(); !units.empty())
        state["lastOwnUnit"] = {{"maxHealth", units.back()->MaxHealth()},
                                {"damage", units.back()->entityStats.GetAttackDamage()}};
    return state;
}

} // namespace lb
