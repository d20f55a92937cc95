// The pause menu and its settings page as a player uses them, through scripted sessions of the real
// executable.

#include "e2e/ScriptedPlayer.h"

namespace lb {
namespace {

using nlohmann::json;
using test::ScriptedPlayer;
namespace fs = std::filesystem;

TEST_F(ScriptedPlayer, ThePauseMenuLeavesTheTutorialsOwnPauseInForce) {
    ASSERT_EQ(Run({"seconds 7.5", "click BattleUI/_battleBtn", "seconds 20", "key Escape", "frames 2",
                   Dump("menu"), "key Escape", "frames 2", Dump("closed"), "click BattleUI/_cardOne",
                   "seconds 1", Dump("sent"), "key Escape", "frames 2", Dump("paused"),
                   "click PauseMenu/_resumeBtn", "seconds 1", Dump("resumed")}),
              0)
        << _output;
    struct Step {
        const char* dump;
        bool menu;
        double timeScale;
    };
    // The tutorial paused at 3 food; the menu opened and closed over that pause without lifting it;
    // only the unit the tutorial waits for resumed the game. Then the menu's own pause and resume.
    for (const Step& step : {Step{"menu", true, 0.0}, Step{"closed", false, 0.0}, Step{"sent", false, 1.0},
                             Step{"paused", true, 0.0}, Step{"resumed", false, 1.0}}) {
        const json dump = Read(step.dump);
        EXPECT_EQ(Node(dump, "_menuPanel")["active"].get<bool>(), step.menu) << step.dump;
        EXPECT_EQ(dump["timeScale"], step.timeScale) << step.dump;
    }
    EXPECT_EQ(Read("closed")["battle"]["food"], 3);
}

// The first start speaks the system's language; the settings row picks the next, and the pick is what
// the next start speaks, whatever the system says then.
TEST_F(ScriptedPlayer, TheLanguageIsTheSystemsUntilPickedInSettings) {
    const fs::path file = _dir / "data" / "settings.json";
    const char* saved = std::getenv("LC_ALL");
    const std::string before = saved ? saved : "";
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    const int first = Run({"seconds 7.5", "key Escape", "click PauseMenu/_settingsBtn", "seconds 0.5",
                           "click SettingsUI/_language/_switch", "frames 2"});
    const std::string firstOutput = _output;
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    const int second = Run({"frames 10"});
    if (saved)
        setenv("LC_ALL", before.c_str(), 1);
    else
        unsetenv("LC_ALL");
    ASSERT_EQ(first, 0) << firstOutput;
    ASSERT_EQ(second, 0) << _output;
    EXPECT_EQ(json::parse(std::ifstream(file))["language"], "ja") << "Russian, then the next: Japanese";
}

TEST_F(ScriptedPlayer, SettingsChangedInThePauseMenuAreKeptForTheNextStart) {
    const fs::path file = _dir / "data" / "settings.json";
    auto settings = [&] { return json::parse(std::ifstream(file)); };
    ASSERT_EQ(Run({"seconds 7.5", "key Escape", "click PauseMenu/_settingsBtn", "seconds 0.5",
                   "click SettingsUI/_masterVolume/_down", "click SettingsUI/_masterVolume/_down",
                   "click SettingsUI/_masterVolume/_down", "click SettingsUI/_muteWhenUnfocused/_switch",
                   "click SettingsUI/_interfaceScale/_up", "click SettingsUI/_reducedMotion/_switch",
                   "click SettingsUI/_frameCap/_down", "key F11", "frames 2"}),
              0)
        << _output;
    EXPECT_EQ(settings()["interfaceScale"], 115);
    EXPECT_EQ(settings()["reducedMotion"], true);
    EXPECT_EQ(settings()["frameCap"], 120);
    EXPECT_EQ(settings()["masterVolume"], 0.7);
    EXPECT_EQ(settings()["muteWhenUnfocused"], true);
    EXPECT_EQ(settings()["fullscreen"], true);

    ASSERT_EQ(Run({"frames 10", "key F11", "frames 2"}), 0) << _output;
    EXPECT_EQ(settings()["fullscreen"], false);
    EXPECT_EQ(settings()["masterVolume"], 0.7) << "the next start kept the rest";
    EXPECT_EQ(settings()["interfaceScale"], 115);

    // A damaged file stops nothing and is kept for the player.
    std::ofstream(file) << "{\"version\": 1, \"masterVolume\": \"loud\"}";
    ASSERT_EQ(Run({"frames 10"}), 0) << _output;
    EXPECT_NE(_output.find("Settings file " + file.string() + " is unreadable"), std::string::npos)
        << _output;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(_dir / "data"))
        kept += entry.path().filename().string().starts_with("settings.json.unreadable-");
    EXPECT_EQ(kept, 1);
}

} // namespace
} // namespace lb
