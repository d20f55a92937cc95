// Every row of the tab table in the built game scene: its nodes under the table's names, its screen
// under the table's screen name, and a press that opens the screen only while the tab is allowed.

#include "GameSceneFixture.h"

#include "config/SceneReferences.h"
#include "platform/ui/Button.h"
#include "screens/NavigationBar.h"
#include "screens/StateUIReferences.h"
#include "screens/Tabs.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

namespace lb::test {
namespace {

NavigationBar& Bar(GameSceneFixture& game) {
    SceneReferences& refs = SceneReferences::Instance(game.scene);
    return *refs.Find<NavigationBar>();
}

void Press(GameSceneFixture& game, const TabRow& tab) {
    game.scene.Get(Bar(game).Tab(tab.tab).button)->GetComponent<Button>()->Click();
    game.Run(90); // the cover closes, the screen changes, the cover opens
}

TEST(Tabs, EveryRowHasItsNodesAndItsScreenUnderTheTablesNames) {
    GameSceneFixture game(true);
    ASSERT_EQ(game.error, "");
    const NavigationBar& bar = Bar(game);
    const StateUIReferences& screens = *game.All<StateUIReferences>().at(0);
    ASSERT_EQ(ScreenClassNames().size(), TabCount);
    for (const TabRow& tab : Tabs) {
        SCOPED_TRACE(tab.stem);
        const NavigationTab nodes = bar.Tab(tab.tab);
        const std::string stem = tab.stem;
        const std::pair<const char*, NodeHandle> named[] = {{"Btn", nodes.button},
                                                            {"Highlight", nodes.highlight},
                                                            {"Hidden", nodes.hidden},
                                                            {"Icon", nodes.icon}};
        for (const auto& [suffix, handle] : named) {
            const Node* found = game.scene.Find("NavigationBar/" + stem + suffix);
            ASSERT_NE(found, nullptr) << stem + suffix;
            EXPECT_EQ(found->Handle(), handle) << stem + suffix << " is the node the bar holds";
        }
        const Node* screen = game.scene.Get(screens.For(tab.tab));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->Name(), tab.screen);
        EXPECT_NE(screens.Get(tab.tab), nullptr) << "the node carries its screen";
    }
}

TEST(Tabs, AnAllowedTabOpensItsScreenAndAForbiddenOneDoesNothing) {
    struct Case {
        const char* who;
        bool veteran;
    };
    for (const Case c : {Case{"newcomer", false}, Case{"veteran", true}}) {
        SCOPED_TRACE(c.who);
        GameSceneFixture game(c.veteran);
        ASSERT_EQ(game.error, "");
        game.Run(2);
        // Each tab from another one, the battle tab last (it is selected at the start).
        for (size_t i = 1; i <= TabCount; ++i) {
            const TabRow& tab = Tabs[i % TabCount];
            SCOPED_TRACE(tab.screen);
            const std::string before = CurrentScreenName(game.scene, game.parts);
            const bool allowed = Bar(game).IsAllowed(tab.tab);
            EXPECT_TRUE(allowed || !c.veteran) << "a veteran has every tab";
            Press(game, tab);
            EXPECT_EQ(CurrentScreenName(game.scene, game.parts), allowed ? tab.screen : before);
        }
        if (c.veteran) continue;
        for (const TabRow& tab : Tabs)
            EXPECT_EQ(Bar(game).IsAllowed(tab.tab), tab.tab == CurrentUI::Battle) << tab.screen;
    }
}

} // namespace
} // namespace lb::test
