/*
 * Builds a small menu scene in code and checks how the tab bar, the screen machine, the notice
 * markers, the header and the cover behave together. MenuScene stores the finished tutorial steps,
 * creates the managers, screens, header and bar, adds the machine last and runs one frame. A test
 * then presses tabs or changes the wallet, advances a fixed number of frames, and reads the
 * outcome from the nodes or the machine. Nothing is shared between tests, since each builds its
 * own scene.
 */
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "save/DataManager.h"
#include "screens/GetPriceUnlockCharacter.h"
#include "screens/HeaderUI.h"
#include "screens/NavigationBar.h"
#include "screens/ShopUI.h"
#include "screens/StateUIReferences.h"
#include "screens/Tabs.h"
#include "screens/TransitionCover.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

// The two colours must differ, because HighlightOf tells a selected tab from a resting one by
// comparing the image colour with them.
constexpr Color Highlight{1, 0.85f, 0.3f, 1};
constexpr Color Hidden{0.45f, 0.45f, 0.5f, 1};
// A fixed step keeps the tests independent of the real clock: Run(30) is half a second of scene
// time and Run(120) is two.
constexpr float Frame = 1.0f / 60.0f;

/// A screen that counts its entries and exits.
struct ProbeScreen : UIStateBase {
    // A test reads both counters: a screen entered twice or left by mistake shows up here even
    // when the right screen is visible in the end.
    int entered = 0, exited = 0;
    void EnterState(UIManager& machine) override {
        UIStateBase::EnterState(machine);
        ++entered;
    }
    void ExitState() override { ++exited; }
};

using Steps = std::vector<TutorialFlag>;
// The default progress of MenuScene, with the seven steps that leave every tab allowed. A test
// about an earlier stage passes a shorter list.
const Steps AllSteps{TutorialFlag::ClickBattle,        TutorialFlag::ClickSpawnUnit,
                     TutorialFlag::ClickUpgrade,       TutorialFlag::ClickUpgradeLevel,
                     TutorialFlag::ClickCollectReward, TutorialFlag::ClickGacha,
                     TutorialFlag::ClickSummon};

/// The machine, the bar, the header and five screens (the shop is the real ShopUI), with the tutorial
/// steps of `done` stored before the tutorial loads. Runs the first frame.
struct MenuScene {
    // The order of the steps matters: stored flags come first, then the nodes whose handles the
    // definitions need, then the machine, and the first frame only when everything is linked.
    explicit MenuScene(const Steps& done = AllSteps) {
        // The value of the flag is its index into Keys, so the enumeration and the key table must
        // keep the same order. A stored 1 means that the step is done.
        for (TutorialFlag f : done)
            scene.GetPrefs().SetInt(std::string(TutorialManager::Keys[static_cast<size_t>(f)]), 1);
        refs = &scene.CreateNode("SceneReferences").AddComponent<SceneReferences>();
        // Creates a named node, lets the callback add and set up its component, and returns the
        // handle to be stored in SceneReferences.
        auto manager = [&](const char* name, auto&& add) {
            Node& node = scene.CreateNode(name);
            add(node);
            return node.Handle();
        };
        refs->Constant = manager("Constant", [](Node& n) {
            auto& c = n.AddComponent<Constant>();
            c.HighlightNavigationBar = Highlight;
            c.HiddenNavigationBar = Hidden;
        });
        refs->TutorialManager =
            manager("TutorialManager", [&](Node& n) { tutorial = &n.AddComponent<TutorialManager>(); });
        refs->DataManager = manager("DataManager", [&](Node& n) { wallet = &n.AddComponent<DataManager>(); });
        refs->ScriptTableObjectReference = manager("Tables", [](Node& n) {
            auto& t = n.AddComponent<ScriptTableObjectReference>();
            // One timeline is enough here. Its two evolution costs, 5,000 at age zero and 40,000
            // at age one, are the thresholds that UpgradeAndEvolutionMarkers counts on.
            t.TimelineEvolveConfig.resize(1);
            t.TimelineEvolveConfig[0].AgeConfigs.resize(1);
            t.TimelineEvolveConfig[0].EvolveCostAndRewards = {{5000.0f, 0.0f}, {40000.0f, 0.0f}};
        });

        Node& canvas = CreateCanvas(scene, "Canvas").GetNode();
        auto& states = scene.CreateNode("StateUIReferences").AddComponent<StateUIReferences>();
        // Pages are stored by their index in Tabs, so a position in `screens` equals a position in
        // the tab table. The shop's slot in `screens` stays null, and tests reach that page
        // through `shop`.
        for (size_t i = 0; i < TabCount; ++i) {
            Node& page = CreateRect(canvas, RectDef::Fill(Tabs[i].screen));
            if (Tabs[i].tab == CurrentUI::Shop)
                shop = &page.AddComponent<ShopUI>();
            else
                screens[i] = &page.AddComponent<ProbeScreen>();
            // Only the first page starts visible, which matches the battle screen given to the
            // machine as its starting state.
            page.SetActive(i == 0);
            states.Screens[i] = page.Handle();
        }

        // The labels must keep these names and stay under HeaderUI, since Text() finds them by
        // path.
        HeaderUIDef header;
        Node& top = CreateRect(canvas, RectDef::Fill("HeaderUI"));
        header._textCoin = CreateLabel(top, {{"_textCoin"}}).GetNode().Handle();
        header._textGem = CreateLabel(top, {{"_textGem"}}).GetNode().Handle();
        header._textHeader = CreateLabel(top, {{"_textHeader"}}).GetNode().Handle();
        top.AddComponent<HeaderUI>(header);
        refs->HeaderUI = top.Handle();

        Node& barNode = CreateRect(canvas, RectDef::Fill("NavigationBar"));
        NavigationBarDef tabs;
        for (size_t i = 0; i < TabCount; ++i) {
            // Centres of neighbouring tabs are one tab width apart: 108, 324, 540, 756 and 972, so
            // five tabs of 216 fill 1,080 units without gaps.
            const float x = 108.0f + 216.0f * static_cast<float>(i);
            Node& button =
                CreateButton(barNode, {{{"Tab", {0, 0}, {0, 0}, {0.5f, 0}, {216, 250}, {x, 0}}}, {}})
                    .GetNode();
            // Each tab gets children of its own for the highlight, the hidden image and the icon,
            // so a test can tell which tab changed.
            tabs.tabs[i] = {button.Handle(), CreateImage(button, {{"Highlight"}}).GetNode().Handle(),
                            CreateImage(button, {{"Hidden"}}).GetNode().Handle(),
                            CreateRect(button, {"Icon"}).Handle()};
        }
        bar = &barNode.AddComponent<NavigationBar>(tabs);
        refs->NavigationBar = barNode.Handle();

        UIManagerDef def;
        def.StartingState = states.For(CurrentUI::Battle);
        def.StateReferences = states.GetNode().Handle();
        def.NavigationBar = barNode.Handle();
        // Every marker is a separate node. With a shared one, a marker switched on for one reason
        // would also appear lit for the others.
        for (auto& icon : def.NoticeIcons)
            icon = CreateRect(canvas, {"Notice"}).Handle();
        Node& panel = CreateRect(canvas, RectDef::Fill("HidePanel"));
        panel.AddComponent<TransitionCover>();
        // The cover starts inactive, so a test that later finds it shown knows that a transition
        // did it.
        panel.SetActive(false);
        def.HidePanel = panel.Handle();
        def.ClickHereAnimation = CreateRect(canvas, {"ClickHereAnimation"}).Handle();
        scene.Get(def.ClickHereAnimation)->SetActive(false);
        // The tests depend on this speed: five frames after a press the cover must still be
        // closing, and within the 120 frames of Settle the whole transition must end.
        def.TransitionSpeed = 2.5f;
        // Created after the pages, the bar and the panel, because the definition already holds
        // their handles.
        machine = &scene.CreateNode("UIManager").AddComponent<UIManager>(def);
        refs->UIManager = machine->GetNode().Handle();
        // The machine enters its starting state during this frame, so a finished MenuScene already
        // has a current screen.
        Run(1);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.RunFrame(Frame);
    }
    /// Enough frames for any transition to end.
    void Settle() { Run(120); }
    // Goes through the button's own click, so the bar's permission check applies as it does for a
    // player. No frame runs here; what a test sees straight afterwards happened inside the click.
    void Press(CurrentUI tab) { scene.Get(Tab(tab).button)->GetComponent<Button>()->Click(); }
    NavigationTab Tab(CurrentUI tab) const { return bar->Tab(tab); }
    /// The permission of every tab, in the order of the table.
    std::array<bool, TabCount> Allowed() const {
        // Each result is placed by TabIndex, which lets a test compare the whole set with one
        // array literal.
        std::array<bool, TabCount> allowed{};
        for (const TabRow& row : Tabs)
            allowed[TabIndex(row.tab)] = bar->IsAllowed(row.tab);
        return allowed;
    }
    // Reads the colour from the image itself, so it checks what is drawn and not merely which tab
    // the bar believes is selected.
    Color HighlightOf(CurrentUI tab) const {
        return scene.Get(Tab(tab).highlight)->GetComponent<Image>()->GetColor();
    }
    float HeightOf(CurrentUI tab) const {
        return scene.Get(Tab(tab).button)->GetComponent<RectTransform>()->Size().y;
    }
    // Returns null when the machine has no state, as after ChangeState(nullptr), so that case can
    // be compared like any other.
    const Node* Current() const {
        return machine->GetCurrentState() ? &machine->GetCurrentState()->GetNode() : nullptr;
    }
    // Looks at the node's own switch only; a node under a hidden parent still counts as shown.
    bool Shown(NodeHandle h) const { return scene.Get(h)->ActiveSelf(); }
    std::string Text(const char* label) const {
        return scene.Find(std::string("HeaderUI/") + label)->GetComponent<Label>()->Text();
    }

    // Holds the nodes and components that the pointers below refer to, so those pointers are good
    // only as long as this scene.
    Scene scene;
    SceneReferences* refs = nullptr;
    TutorialManager* tutorial = nullptr;
    DataManager* wallet = nullptr;
    NavigationBar* bar = nullptr;
    UIManager* machine = nullptr;
    ShopUI* shop = nullptr;
    // Null at the shop's index, because that page carries a ShopUI and no ProbeScreen.
    std::array<ProbeScreen*, TabCount> screens{};
};

// ---------------------------------------------------------------- start-up and state changes

TEST(Menu, StartsOnTheBattleScreenAtTheEndOfTheFirstFrame) {
    MenuScene m;
    ASSERT_EQ(m.Current(), &m.screens[0]->GetNode());
    EXPECT_EQ(m.screens[0]->entered, 1);
    EXPECT_EQ(m.screens[0]->exited, 0) << "start-up enters without leaving anything";
    // Start-up does not run a transition, so the time stays at zero. After a real transition it
    // rests at 1 instead.
    EXPECT_FLOAT_EQ(m.machine->TransitionTime(), 0.0f);
    EXPECT_EQ(m.bar->CurrentUI, CurrentUI::Battle);
    EXPECT_EQ(m.HighlightOf(CurrentUI::Battle), Highlight);
    EXPECT_EQ(m.HighlightOf(CurrentUI::Shop), Hidden);
    // The tab heights are animated, so they are compared only after half a second, when both must
    // have reached their final values.
    m.Run(30);
    EXPECT_FLOAT_EQ(m.HeightOf(CurrentUI::Battle), NavigationBar::SelectedHeight);
    EXPECT_FLOAT_EQ(m.HeightOf(CurrentUI::Upgrade), NavigationBar::RestingHeight);
}

TEST(Menu, ChangingToNoScreenLogsNull) {
    MenuScene m;
    LogCapture log;
    // Changing to null still leaves the old screen: it is exited once and hidden, and only then is
    // there no current state.
    m.machine->ChangeState(nullptr);
    EXPECT_TRUE(log.Contains("null"));
    EXPECT_EQ(m.screens[0]->exited, 1);
    EXPECT_EQ(m.Current(), nullptr);
    EXPECT_FALSE(m.screens[0]->GetNode().ActiveSelf());
}

// ---------------------------------------------------------------- tab permissions

struct PermissionCase {
    // Names the stage in the failure message through SCOPED_TRACE.
    const char* progress;
    Steps done;
    std::array<bool, 5> allowed; // battle, upgrade, gacha, shop, dungeon
    // Has no entry for battle, so its indices are one lower than those of `allowed` for the same
    // tab.
    std::array<bool, 4> icons;   // upgrade, gacha, shop, dungeon
    bool logsLockBattle;
};

TEST(Menu, TabPermissionsFollowTheTutorial) {
    using F = TutorialFlag;
    // Each list extends the one before it, so the rows below follow one player through the
    // tutorial.
    const Steps fought{F::ClickBattle, F::ClickSpawnUnit};
    const Steps upgraded{F::ClickBattle, F::ClickSpawnUnit, F::ClickUpgrade, F::ClickUpgradeLevel};
    const Steps collected{F::ClickBattle, F::ClickSpawnUnit, F::ClickUpgrade, F::ClickUpgradeLevel,
                          F::ClickCollectReward};
    const Steps summoning{F::ClickBattle,       F::ClickSpawnUnit,     F::ClickUpgrade,
                          F::ClickUpgradeLevel, F::ClickCollectReward, F::ClickGacha};
    // The battle tab is open at first, closed while the player is being sent to the upgrade
    // screen, and open again once the reward is collected. In the second row the empty braces for
    // the icons mean four times false.
    const PermissionCase cases[] = {
        {"new player", {}, {true, false, false, false, false}, {false, false, false, false}, false},
        {"battle started, no unit yet", {F::ClickBattle}, {true, false, false, false, false}, {}, false},
        {"after the first battle",
         fought,
         {false, true, false, false, false},
         {true, false, false, false},
         true},
        {"upgraded, reward waiting",
         upgraded,
         {false, true, false, false, false},
         {true, false, false, false},
         true},
        {"reward collected", collected, {true, true, true, false, false}, {true, true, false, false}, false},
        {"gacha pressed, no summon",
         summoning,
         {true, true, true, false, false},
         {true, true, false, false},
         false},
        {"tutorial done", AllSteps, {true, true, true, true, true}, {true, true, true, true}, false},
    };
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.progress);
        // Must exist before the scene, because the message about locking the battle tab is logged
        // while MenuScene is being constructed.
        LogCapture log;
        MenuScene m(c.done);
        const NavigationBar& b = *m.bar;
        EXPECT_EQ(m.Allowed(), c.allowed);
        auto shown = [&](CurrentUI tab) { return m.Shown(b.Tab(tab).icon); };
        // Listed in the order of PermissionCase::icons, which starts at the upgrade tab.
        EXPECT_EQ((std::array<bool, 4>{shown(CurrentUI::Upgrade), shown(CurrentUI::Gacha),
                                       shown(CurrentUI::Shop), shown(CurrentUI::Dungeon)}),
                  c.icons);
        EXPECT_EQ(log.Contains("Lock battle"), c.logsLockBattle);
    }
}

TEST(Menu, ForbiddenTabsIgnorePresses) {
    MenuScene m(Steps{}); // a new player: only the battle tab answers
    m.Press(CurrentUI::Upgrade);
    m.Press(CurrentUI::Shop);
    // Runs long enough for a transition to finish, so a press that wrongly got through would show
    // as an exit of the battle screen.
    m.Settle();
    EXPECT_EQ(m.bar->CurrentUI, CurrentUI::Battle);
    EXPECT_FALSE(m.machine->IsTransitionRunning());
    EXPECT_EQ(m.screens[0]->exited, 0);
}

TEST(Menu, TutorialOverridesOfThePermissions) {
    MenuScene m;
    // Forcing the upgrade tab takes the permission from the battle tab and shows the click hint,
    // so only the wanted press is left.
    m.bar->ForceClick(CurrentUI::Upgrade);
    EXPECT_FALSE(m.bar->IsAllowed(CurrentUI::Battle));
    EXPECT_TRUE(m.Shown(m.machine->ClickHereAnimation));
    m.bar->ForceClick(CurrentUI::Gacha);
    EXPECT_FALSE(m.bar->IsAllowed(CurrentUI::Upgrade));
    EXPECT_TRUE(m.bar->IsAllowed(CurrentUI::Gacha));
    m.bar->SetAllowed(CurrentUI::Dungeon, false);
    // The battle tab is still forbidden from the first ForceClick. If index 2 did anything, the
    // next check would find it allowed.
    m.bar->Block(2);
    EXPECT_FALSE(m.bar->IsAllowed(CurrentUI::Battle)) << "only index 1 blocks";
    // Index 1 resets the whole set: battle becomes allowed again and the other four tabs become
    // forbidden, whatever the calls above left behind.
    m.bar->Block(1);
    EXPECT_EQ(m.Allowed(), (std::array<bool, 5>{true, false, false, false, false}));
}

TEST(Menu, PressingTheUpgradeTabAfterTheFirstBattleCompletesTheStep) {
    MenuScene m({TutorialFlag::ClickBattle, TutorialFlag::ClickSpawnUnit});
    m.bar->ForceClick(CurrentUI::Upgrade);
    // The step is completed inside the click: the manager, the stored preference, the hint and the
    // battle permission are all checked before another frame runs. Only the change of screen needs
    // Settle.
    m.Press(CurrentUI::Upgrade);
    EXPECT_TRUE(m.tutorial->InitClickUpgrade());
    EXPECT_TRUE(m.scene.GetPrefs().GetInt("ClickUpgrade") == 1);
    EXPECT_FALSE(m.Shown(m.machine->ClickHereAnimation));
    EXPECT_TRUE(m.bar->IsAllowed(CurrentUI::Battle)) << "the battle tab answers again";
    m.Settle();
    EXPECT_EQ(m.Current(), &m.screens[1]->GetNode());
}

// ---------------------------------------------------------------- transitions

TEST(Menu, PressingTheSelectedTabDoesNothing) {
    MenuScene m;
    // The battle tab is already selected, so the click must not start a transition back to the
    // same screen.
    m.Press(CurrentUI::Battle);
    EXPECT_FALSE(m.machine->IsTransitionRunning());
    m.Press(CurrentUI::Upgrade);
    // Three frames leave the first transition under way, so the next press tests a repeat in
    // flight. The later press, after Settle, tests the same tab at rest.
    m.Run(3);
    m.Press(CurrentUI::Upgrade); // a second quick press of the same tab
    m.Settle();
    EXPECT_EQ(m.screens[1]->entered, 1);
    m.Press(CurrentUI::Upgrade);
    m.Settle();
    EXPECT_EQ(m.screens[1]->entered, 1);
    EXPECT_EQ(m.screens[1]->exited, 0);
}

TEST(Menu, ASecondPressDuringATransitionWins) {
    MenuScene m;
    m.Press(CurrentUI::Gacha);
    EXPECT_EQ(m.HighlightOf(CurrentUI::Gacha), Highlight) << "the bar shows the selection at once";
    // The transition time is negative while the cover closes, zero when it is closed and positive
    // while it opens. Five frames keep it below zero, so the target screen can still be replaced.
    m.Run(5);
    ASSERT_LT(m.machine->TransitionTime(), 0.0f) << "the cover has not closed yet";
    // Replaces the pending target. Gacha must lose its highlight and height again, although its
    // screen was never entered.
    m.Press(CurrentUI::Shop);
    m.Settle();
    EXPECT_EQ(m.Current(), &m.shop->GetNode());
    EXPECT_EQ(m.screens[2]->entered, 0) << "the gacha screen is never entered";
    EXPECT_FALSE(m.screens[2]->GetNode().ActiveSelf());
    EXPECT_EQ(m.bar->CurrentUI, CurrentUI::Shop);
    EXPECT_EQ(m.HighlightOf(CurrentUI::Shop), Highlight);
    EXPECT_EQ(m.HighlightOf(CurrentUI::Gacha), Hidden);
    EXPECT_FLOAT_EQ(m.HeightOf(CurrentUI::Shop), NavigationBar::SelectedHeight);
    EXPECT_FLOAT_EQ(m.HeightOf(CurrentUI::Gacha), NavigationBar::RestingHeight);
    EXPECT_FALSE(m.Shown(m.machine->HidePanel));
    EXPECT_EQ(m.Text("_textHeader"), "Shop");
}

TEST(Menu, TheScreenChangesWhileTheCoverIsClosed) {
    MenuScene m;
    m.Press(CurrentUI::Upgrade);
    EXPECT_TRUE(m.Shown(m.machine->HidePanel));
    // Starts outside the range of a transition, which is -1 to 1, so the check below fails if the
    // screen is entered in the very first frame and no time was recorded.
    float closedAt = 2.0f;
    // The limit of 120 frames ends the loop if the screen is never entered; the assertion after it
    // then reports the failure.
    for (int i = 0; i < 120 && m.screens[1]->entered == 0; ++i) {
        m.Run(1);
        // Overwritten in each frame before the entry, so what remains is the time of the last
        // frame that still had the old screen.
        if (m.screens[1]->entered == 0) closedAt = m.machine->TransitionTime();
    }
    ASSERT_EQ(m.screens[1]->entered, 1);
    EXPECT_FLOAT_EQ(closedAt, 0.0f) << "the frame before the change showed the cover closed";
    m.Settle();
    EXPECT_FLOAT_EQ(m.machine->TransitionTime(), 1.0f);
    EXPECT_FALSE(m.Shown(m.machine->HidePanel));
}

TEST(Menu, ATransitionFreezesWhileTimeStandsStill) {
    MenuScene m;
    m.Press(CurrentUI::Shop);
    m.Run(4);
    m.scene.GetTime().SetTimeScale(0.0f);
    // Lets the new time scale take effect before the time is sampled, so the comparison below does
    // not include a last moving frame.
    m.Run(2);
    const float frozen = m.machine->TransitionTime();
    ASSERT_GT(frozen, -1.0f);
    ASSERT_LT(frozen, 0.0f);
    // Ten seconds of frames, far more than a transition needs, so even slow progress would show.
    m.Run(600);
    EXPECT_FLOAT_EQ(m.machine->TransitionTime(), frozen);
    EXPECT_TRUE(m.Shown(m.machine->HidePanel));
    // The change had not happened when time stopped, so the battle screen must still be the
    // current one.
    EXPECT_EQ(m.Current(), &m.screens[0]->GetNode());
    m.scene.GetTime().SetTimeScale(1.0f);
    m.Settle();
    EXPECT_EQ(m.Current(), &m.shop->GetNode());
    EXPECT_FALSE(m.Shown(m.machine->HidePanel));
}

// ---------------------------------------------------------------- markers

TEST(Menu, UnlockPrices) {
    struct Case {
        int index, age, timeline, price;
    };
    // Each age multiplies the price by eight: 150 becomes 1,200 at age one and 150 x 32,768 =
    // 4,915,200 at age five. Timeline one adds two percent, 400 to 408. Index 0 and index 3 cost
    // nothing, and a price too large for an int stays at 2,147,483,647.
    const Case cases[] = {
        {1, 0, 0, 150}, {2, 0, 0, 400}, {1, 1, 0, 1200},    {2, 0, 1, 408},           {1, 0, 3, 159},
        {0, 0, 0, 0},   {3, 2, 0, 0},   {1, 5, 0, 4915200}, {2, 5, 2000, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPriceUnlockCharacter(c.index, c.age, c.timeline), c.price)
            << c.index << " at age " << c.age << " of timeline " << c.timeline;
}

TEST(Menu, UpgradeAndEvolutionMarkers) {
    struct Case {
        const char* what;
        // The coins in the wallet, followed by the costs of the food and castle upgrades they are
        // measured against.
        float coins, food, castle;
        int age;
        bool upgrades, evolution;
    };
    // The upgrade marker lights when the coins reach any one of three prices: slot two, food or
    // castle. With 149 coins against 150, 1,000 and 1,000 it stays dark; with 30 coins the
    // castle's 30 is enough. A cost of 1e9 takes an upgrade out of play.
    const Case cases[] = {
        {"slot two's price, already unlocked", 150, 1000, 1000, 0, true, false},
        {"one coin short of everything", 149, 1000, 1000, 0, false, false},
        {"the food upgrade", 8, 8, 1000, 0, true, false},
        {"the castle upgrade", 30, 1000, 30, 0, true, false},
        {"the evolution", 5000, 1e9f, 1e9f, 0, true, true},
        {"age one: slot two costs 1,200", 1199, 1e9f, 1e9f, 1, false, false},
        {"age one's evolution", 40000, 1e9f, 1e9f, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuScene m;
        DataGame& data = m.wallet->Data;
        data.Coin = c.coins;
        data.CurrentCoinNeedToUpgradeFood = c.food;
        data.CurrentCoinNeedToUpgradeHealthCastle = c.castle;
        data.CurrentAge = c.age;
        // Set in all cases, so the first row shows that the price of slot two counts even when
        // that slot is unlocked.
        data.CharacterTwoHaveUnlock = true;
        // The fields above were written directly, so the markers have to be refreshed by hand
        // before they are read.
        m.machine->UpdateNoticeIcon();
        EXPECT_EQ(m.Shown(m.machine->NoticeIcons[NoticeUpgrades]), c.upgrades);
        EXPECT_EQ(m.Shown(m.machine->NoticeIcons[NoticeEvolution]), c.evolution);
        // The marker on the navigation bar combines the two others: it is lit when at least one of
        // them is.
        EXPECT_EQ(m.Shown(m.machine->NoticeIcons[NoticeNavigationUpgrade]), c.upgrades || c.evolution);
    }
}

TEST(Menu, TheWalletRefreshesTheMarkersAndTheCoinCounter) {
    MenuScene m;
    // With food and castle out of reach, only the price of slot two, 150 at age zero, can light
    // the marker.
    m.wallet->Data.CurrentCoinNeedToUpgradeFood = 1e9f;
    m.wallet->Data.CurrentCoinNeedToUpgradeHealthCastle = 1e9f;
    // Unlike a direct write to Data, SetCoin refreshes the markers and the header itself, so no
    // other call is needed. The text is cut to one decimal: 1,500.7 becomes 1.5K.
    m.wallet->SetCoin(1500.7f);
    EXPECT_TRUE(m.Shown(m.machine->NoticeIcons[NoticeUpgrades]));
    EXPECT_EQ(m.Text("_textCoin"), "<sprite name=\"Coin\">1.5K");
}

TEST(Menu, TheShopMarkerFollowsTheFreeGemRewards) {
    MenuScene m;
    // At a count of 1 a free reward is still left and the marker shows; at 2, set further down,
    // none is left.
    m.wallet->Data.CurrentGemGetByRewardAds = 1;
    m.machine->UpdateNoticeIcon();
    const NodeHandle marker = m.machine->NoticeIcons[NoticeNavigationShop];
    EXPECT_TRUE(m.Shown(marker));
    m.Press(CurrentUI::Shop);
    m.Settle();
    EXPECT_FALSE(m.Shown(marker)) << "entering the shop hides it";
    m.Press(CurrentUI::Battle);
    m.Settle();
    EXPECT_TRUE(m.Shown(marker)) << "leaving with a reward left brings it back";
    // Written without a refresh; the visit to the shop and back is what makes the marker be
    // evaluated again.
    m.wallet->Data.CurrentGemGetByRewardAds = 2;
    m.Press(CurrentUI::Shop);
    m.Settle();
    m.Press(CurrentUI::Battle);
    m.Settle();
    EXPECT_FALSE(m.Shown(marker));
}

// ---------------------------------------------------------------- header and cover

TEST(Menu, HeaderTexts) {
    MenuScene m;
    EXPECT_EQ(m.Text("_textCoin"), "<sprite name=\"Coin\">0") << "the first frame shows the wallet";
    auto* header = m.scene.Find("HeaderUI")->GetComponent<HeaderUI>();
    // Amounts from a thousand up are shortened, while 999 is written out in full.
    const std::pair<float, const char*> coins[] = {{1500, "<sprite name=\"Coin\">1.5K"},
                                                   {999, "<sprite name=\"Coin\">999"}};
    for (const auto& [amount, text] : coins) {
        header->UpdateTextCoin(amount);
        EXPECT_EQ(m.Text("_textCoin"), text);
    }
    header->UpdateTextGem(2500000);
    EXPECT_EQ(m.Text("_textGem"), "<sprite name=\"Gem\">2.5M");
}

TEST(Menu, TheCoverIsClearAtTheEndsAndClosedInTheMiddle) {
    // The blade runs from 0 to 1 across the cover. At both ends of the transition and in its
    // middle all blades must agree, or a strip would stay covered or open.
    for (const float blade : {0.0f, 0.5f, 1.0f}) {
        EXPECT_EQ(TransitionCover::Coverage(-1.0f, blade), 0.0f);
        EXPECT_EQ(TransitionCover::Coverage(1.0f, blade), 0.0f);
        EXPECT_EQ(TransitionCover::Coverage(0.0f, blade), 1.0f);
    }
    // Halfway through closing, the first blade covers more than the last one.
    EXPECT_GT(TransitionCover::Coverage(-0.5f, 0.0f), TransitionCover::Coverage(-0.5f, 1.0f))
        << "a sweep, not a fade";
}

} // namespace
} // namespace lb
