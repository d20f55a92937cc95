/*
 * Opens, closes and quits through the pause menu with the Escape key, loss of focus and button
 * taps, and checks what that does to the game speed. The fixture puts the menu over the battle
 * screen built by ScreenFixture, whose Frames, Seconds and Tap move time forward. Tests start
 * between battles, and Battle() starts one where the pause matters.
 */
#include "ScreenFixture.h"

#include "platform/scene/Input.h"
#include "screens/PauseMenu.h"
#include "screens/SettingsPanel.h"

#include <gtest/gtest.h>

namespace lb::test {
namespace {

using Flag = TutorialFlag;

// The battle screen of a veteran with the pause menu over it, each control a bare node.
struct PauseMenuTest : ::testing::Test, ScreenFixture {
    // Members are initialised before the constructor body runs, so the input system is in the
    // scene by the time PauseMenu is added.
    Input& input = scene.AddSystem<Input>();
    PauseMenuDef menuDef;
    PauseMenu* menu = nullptr;

    PauseMenuTest()
        : ScreenFixture({Flag::ClickSpawnUnit, Flag::ClickBattle, Flag::ClickUpgrade, Flag::ClickUpgradeLevel,
                         Flag::ClickCollectReward, Flag::ClickGacha, Flag::ClickSummon,
                         Flag::GetRewardAfterDoneBattle}) {
        Node& root = CreateRect(*canvas, RectDef::Fill("PauseMenu"));
        // Both panels start hidden; showing them is the menu's job.
        auto panel = [&](const char* name) {
            Node& n = CreateRect(root, {name});
            n.SetActive(false);
            return n.Handle();
        };
        // The parent is passed as a handle, so its panel must be created first. Buttons under a
        // panel are shown and hidden along with it.
        auto button = [&](NodeHandle parent, const char* name) {
            Image& image = CreateImage(*scene.Get(parent), {{name}});
            image.GetNode().AddComponent<Button>();
            return image.GetNode().Handle();
        };
        menuDef._menuPanel = panel("_menuPanel");
        menuDef._textTitle = CreateLabel(*scene.Get(menuDef._menuPanel), {{"_textTitle"}}).GetNode().Handle();
        menuDef._resumeBtn = button(menuDef._menuPanel, "_resumeBtn");
        menuDef._settingsBtn = button(menuDef._menuPanel, "_settingsBtn");
        menuDef._quitBtn = button(menuDef._menuPanel, "_quitBtn");
        menuDef._quitConfirm = panel("_quitConfirm");
        menuDef._confirmQuitBtn = button(menuDef._quitConfirm, "_confirmQuitBtn");
        menuDef._cancelQuitBtn = button(menuDef._quitConfirm, "_cancelQuitBtn");
        menu = &root.AddComponent<PauseMenu>(menuDef);
        // Gives the new menu one frame before a test sends it any input.
        Frames(1);
    }

    void Escape() {
        // Press and release are queued for the same frame, so the key is not still held when
        // Escape() is called again.
        input.PushKeyDown(Key::Escape);
        input.PushKeyUp(Key::Escape);
        Frames(1);
    }
    void Battle() {
        Tap(def._battleBtn);
        // A failed ASSERT in a helper returns only from the helper; the test itself goes on, with
        // the failure recorded.
        ASSERT_TRUE(Game::GetGameBegin());
    }
};

// Whatever speed the game had, the menu stops it while it is up; on closing it gives back only a
// speed it took itself, so that a pause of the game's own stays in force.
TEST_F(PauseMenuTest, ClosingGivesBackTheSpeedItTookAndNoOtherPause) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and receive the fixture as
        // an argument.
        void (*before)(PauseMenuTest&);
        float speed;
    };
    // The third case is the special one: the surrender dialog has already stopped the game, so
    // closing the menu must leave the speed at zero.
    for (const Case& c :
         {Case{"normal speed", [](PauseMenuTest&) {}, 1.0f},
          Case{"boosted", [](PauseMenuTest&) { Cheating::BoostSpeedGame(true); }, 1.5f},
          Case{"surrender dialog", [](PauseMenuTest& t) { t.Tap(t.def._openSurrenderBtn); }, 0.0f}}) {
        SCOPED_TRACE(c.name);
        Battle();
        c.before(*this);
        Frames(1);
        ASSERT_EQ(TimeScale(), c.speed);
        Escape();
        EXPECT_TRUE(menu->IsOpen());
        EXPECT_EQ(Text(scene, menuDef._textTitle), "Paused");
        EXPECT_EQ(TimeScale(), 0.0f);
        // A second under the menu shows that nothing running in the scene sets the speed back.
        Seconds(1.0f);
        EXPECT_EQ(TimeScale(), 0.0f);
        Escape();
        EXPECT_FALSE(menu->IsOpen());
        EXPECT_EQ(TimeScale(), c.speed);
        // The dialog has to be closed first, so that the game runs again and the battle can end.
        if (c.speed == 0.0f) {
            EXPECT_TRUE(Shown(scene, def._surrenderPlaceholder)) << "the dialog is still up";
            Tap(def._exitSurrenderBtn);
        }
        own->SetHealth(0.0f); // ends the battle for the next case
        Seconds(3.0f);
        Tap(def._backInDefeatBtn);
        Seconds(2.0f);
    }
}

TEST_F(PauseMenuTest, ABoostRunningOutUnderTheMenuDoesNotUnpauseIt) {
    data->Data.BoostSpeedGame = true;
    // One second of boost is left, less than the 1.5 seconds spent under the menu below.
    data->Data.BoostSpeedGameTime = 1.0f;
    // The boost was written straight into the saved data; entering the screen again makes it take
    // that up.
    Reenter();
    Battle();
    ASSERT_EQ(TimeScale(), 1.5f);
    Escape();
    Seconds(1.5f); // the boost counts down in real time and sets normal speed as it ends
    EXPECT_FALSE(screen->IsBoostSpeedGame());
    EXPECT_EQ(TimeScale(), 0.0f);
    // The menu took 1.5 when it opened, but the boost has ended since, so resuming must give 1.0
    // and not the old speed.
    Tap(menuDef._resumeBtn);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, LosingTheFocusPausesABattleAndNothingElse) {
    // Sent before any battle, this is the counterpart to the same event after Battle() below.
    input.PushFocus(false);
    Frames(1);
    EXPECT_FALSE(menu->IsOpen()) << "between battles there is nothing to pause";
    input.PushFocus(true);
    Battle();
    input.PushFocus(false);
    Frames(1);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(TimeScale(), 0.0f);
    input.PushFocus(true);
    Frames(1);
    EXPECT_TRUE(menu->IsOpen()) << "coming back leaves the menu up until the player resumes";
}

TEST_F(PauseMenuTest, EscapeBetweenBattlesOpensTheMenuWithoutPausing) {
    Escape();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(Text(scene, menuDef._textTitle), "Menu");
    // The speed alone would not prove this, so the menu is also asked whether it holds a pause.
    EXPECT_FALSE(menu->HoldsPause());
    EXPECT_EQ(TimeScale(), 1.0f);
    Escape();
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(PauseMenuTest, QuitBetweenBattlesQuitsAtOnce) {
    Escape();
    // No battle would be lost, so the request is made without a question.
    Tap(menuDef._quitBtn);
    EXPECT_TRUE(scene.QuitRequested());
}

TEST_F(PauseMenuTest, QuittingABattleIsConfirmedOrCancelled) {
    Battle();
    Escape();
    Tap(menuDef._quitBtn);
    EXPECT_FALSE(scene.QuitRequested());
    EXPECT_TRUE(Shown(scene, menuDef._quitConfirm));
    // Escape closes the topmost layer: first the question, while the menu below it stays open.
    Escape(); // backs out of the question only
    EXPECT_FALSE(Shown(scene, menuDef._quitConfirm));
    EXPECT_TRUE(menu->IsOpen());
    Tap(menuDef._quitBtn);
    Tap(menuDef._confirmQuitBtn);
    EXPECT_TRUE(scene.QuitRequested());
}

} // namespace
} // namespace lb::test
