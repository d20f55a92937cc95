// A newcomer with only a keyboard, and another with only a gamepad (the SDL backend's virtual
// controller, read through SDL's game controller layer), each from an empty data folder through the
// tutorial, battle 1, an upgrade, the first summon, the shop and the pause menu: no click or tap line.

#include "e2e/ScriptedPlayer.h"

#include <string>
#include <vector>

namespace lb {
namespace {

using nlohmann::json;
using test::ScriptedPlayer;

struct Controls {
    const char* player;
    std::string press, back, slotOne, pause;
    std::vector<std::string> down, right;
};

const Controls Keyboard{"keyboard",   "key Return", "key Escape", "key 1",
                        "key Escape", {"key Down"}, {"key Right"}};
const Controls Gamepad{"gamepad",
                       "pad a",
                       "pad b",
                       "pad x",
                       "pad start",
                       {"pad dpad-down"},
                       {"stick 1 0", "frames 2", "stick 0 0"}};

class NoPointer : public ScriptedPlayer, public testing::WithParamInterface<Controls> {
protected:
    std::vector<std::string> Session(const Controls& c) {
        std::vector<std::string> s;
        auto add = [&](std::initializer_list<std::string> lines) { s.insert(s.end(), lines); };
        auto addAll = [&](const std::vector<std::string>& lines) {
            s.insert(s.end(), lines.begin(), lines.end());
        };
        // The first press shows the ring where the tutorial's hand points; the second starts battle 1.
        add({"seconds 7.5", c.press, Dump("ring"), c.press, "seconds 20", Dump("battle")});
        for (int i = 0; i < 24; ++i)
            add({"seconds 3", c.slotOne});
        // The result popup and the rating prompt go back the way a popup does.
        add({"seconds 60", c.back, "seconds 2", c.back, "seconds 4", Dump("won")});
        // The ring follows the hand: the upgrade tab, the food upgrade, the battle tab, the beginner
        // task, the cards tab, one summon.
        add({c.press, "seconds 2", c.press, "seconds 1", Dump("upgraded"), c.press, "seconds 3", c.press,
             "seconds 5", c.press, "seconds 2", c.press, "seconds 6", Dump("summoned")});
        // The rating prompt and the cards revealed; then down to the tab bar and along it to the shop.
        add({c.back, "seconds 1", c.back, "seconds 1"});
        addAll(c.down);
        addAll(c.right);
        addAll(c.right);
        add({c.press, "seconds 2", Dump("shop"), c.pause, "frames 2", Dump("paused"), c.pause, "frames 2",
             Dump("resumed")});
        return s;
    }
};

TEST_P(NoPointer, ANewcomerPlaysToTheFirstSummonAndTheShop) {
    {
        const Controls& c = GetParam();
        const std::vector<std::string> session = Session(c);
        for (const std::string& line : session)
            ASSERT_FALSE(line.starts_with("click") || line.starts_with("tap")) << line;
        ASSERT_EQ(Run(session, false), 0) << c.player << ": " << _output;

        EXPECT_EQ(Read("ring")["focus"], (json{{"shown", true}, {"node", "CanvasUI/BattleUI/_battleBtn"}}))
            << c.player;
        EXPECT_EQ(Read("battle")["battle"]["begin"], true) << c.player;
        const json won = Read("won");
        EXPECT_EQ(won["battle"]["begin"], false) << c.player;
        EXPECT_EQ(won["data"]["BattleUnlocked"], 2) << c.player << ": battle 1 won";
        EXPECT_EQ(Read("upgraded")["prefs"]["ClickUpgradeLevel"], 1) << c.player;
        const json summoned = Read("summoned");
        EXPECT_EQ(summoned["prefs"]["ClickSummon"], 1) << c.player;
        EXPECT_EQ(summoned["screen"], "GachaUI") << c.player;
        EXPECT_EQ(Read("shop")["screen"], "ShopUI") << c.player;
        const json paused = Read("paused");
        EXPECT_TRUE(Node(paused, "_menuPanel")["active"].get<bool>()) << c.player;
        EXPECT_EQ(paused["focus"]["node"], "CanvasPauseMenu/PauseMenu/_menuPanel/Panel/_resumeBtn")
            << c.player;
        EXPECT_FALSE(Node(Read("resumed"), "_menuPanel")["active"].get<bool>()) << c.player;
    }
}

TEST_F(ScriptedPlayer, TheTutorialRefusesAFocusedPressAsItRefusesATap) {
    // A newcomer's locked Shop tab answers the focus (a tap would reach it), and refuses both alike.
    ASSERT_EQ(Run({"seconds 7.5", "key Down", "key Down", "key Right", "key Return", "seconds 2",
                   Dump("pressed"), "click NavigationBar/_shopBtn", "seconds 2", Dump("tapped")}),
              0)
        << _output;
    const json pressed = Read("pressed"), tapped = Read("tapped");
    EXPECT_EQ(pressed["focus"]["node"], "CanvasMenu/NavigationBar/_shopBtn");
    for (const json& dump : {pressed, tapped}) {
        EXPECT_EQ(dump["screen"], "BattleUI");
        EXPECT_FALSE(dump["prefs"].contains("ClickBattle"));
    }
    EXPECT_FALSE(tapped["focus"]["shown"]) << "the tap hid the ring";
}

std::string PlayerName(const testing::TestParamInfo<Controls>& p) {
    return p.param.player;
}

INSTANTIATE_TEST_SUITE_P(Players, NoPointer, testing::Values(Keyboard, Gamepad), PlayerName);

} // namespace
} // namespace lb
