// The loading overlay's timing and texts, and the rating prompt's pages, stars and store address.

#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "screens/IRatePrompt.h"
#include "screens/LoadingGame.h"
#include "screens/RateGame.h"
#include "screens/TutorialManager.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// Runs whole frames. Adding 0.5 rounds to the nearest count, so a product that lands just under a
// whole number, such as 17.999 for 0.3 s, does not lose a frame.
void Seconds(Scene& scene, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
        scene.RunFrame(Frame);
}

// Keeps the addresses in order and opens nothing, so a test can compare exactly what would have
// been handed to the system.
struct RecordingOpener : UrlOpener {
    std::vector<std::string> opened;
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return false; // a desktop without a store: the rating counts all the same
    }
};

TEST(LoadingGameText, DotOffsetsToTwoDecimalsHalfToEvenAndWholePercents) {
    // 0.125 and 0.375 are exact in binary and therefore true ties: the first goes down to 0.12,
    // the second up to 0.38, each to the even digit. Trailing zeros are dropped, which gives 0em
    // and 1em.
    EXPECT_EQ(LoadingGame::LoadingText({0.0f, 0.25f, 0.125f}),
              "Loading<voffset=0em>.<voffset=0.25em>.<voffset=0.12em>.");
    EXPECT_EQ(LoadingGame::LoadingText({0.135f, 0.375f, 1.0f}),
              "Loading<voffset=0.14em>.<voffset=0.38em>.<voffset=1em>.");
    EXPECT_EQ(LoadingGame::PercentText(0.0f), "0%");
    // Percents round to the nearest whole number, so 99.6 already reads as 100% shortly before the
    // bar is full.
    EXPECT_EQ(LoadingGame::PercentText(0.996f), "100%");
    EXPECT_EQ(LoadingGame::PercentText(1.0f), "100%");
}

// The parameter is the game's time scale. The whole test runs once for each value, to show that
// the bar does not depend on it.
class Loading : public testing::TestWithParam<float> {
protected:
    Scene scene;
    NodeHandle percent, overlay;
    // The nodes are created first because the component receives their handles in its definition.
    // Handles, not references, are kept for the checks and looked up again in the scene.
    void SetUp() override {
        Node& canvas = CreateCanvas(scene, "LoadingGame").GetNode();
        LoadingGameDef def;
        def._fill = CreateImage(canvas, {{"_fill"}}).GetNode().Handle();
        def._textPercent = percent = CreateLabel(canvas, {{"_textPercent"}}).GetNode().Handle();
        def._textLoading = CreateLabel(canvas, {{"_textLoading"}}).GetNode().Handle();
        canvas.AddComponent<LoadingGame>(def);
        overlay = canvas.Handle();
        scene.GetTime().SetTimeScale(GetParam());
    }
    std::string Percent() { return scene.Get(percent)->GetComponent<Label>()->Text(); }
};

TEST_P(Loading, TheBarRunsSixSecondsOfRealTimeWhateverTheGameSpeed) {
    // The bar lags the stepped time by about a frame: some 0.083 s of 6 is 1.4%, shown as 1%. The
    // full 0.1 s would be 1.7% and read as 2%.
    Seconds(scene, 0.1f);
    EXPECT_EQ(Percent(), "1%");
    Seconds(scene, 2.9f);
    EXPECT_EQ(Percent(), "50%"); // "n0" rounds: 2.98 s of 6
    Seconds(scene, 3.05f);
    EXPECT_EQ(Percent(), "100%");
    // The punch that ends it runs on game time: a paused game keeps the overlay up.
    Seconds(scene, 1.5f);
    EXPECT_EQ(scene.Get(overlay)->ActiveSelf(), GetParam() == 0.0f);
}

// A paused game, normal speed and the boosted speed. The texts must be the same in all three; only
// the closing of the overlay differs.
INSTANTIATE_TEST_SUITE_P(TimeScales, Loading, testing::Values(0.0f, 1.0f, 1.5f));

// Stands in for the rating popup and only counts how often it was asked to open, so the launch
// test needs none of its pages.
struct CountingPrompt : Component, IRatePrompt {
    int opened = 0;
    void OpenPopUp() override { ++opened; }
};

TEST(Launch, SessionCountsTheLaunchAndThePromptFollowsTheBarFromTheSecondOnUnlessRated) {
    // The stored count rises from absent to 1 and from 1 to 2, and then stays at 2. The prompt
    // needs a count of 2 after this launch and no earlier rating, so the first launch and the
    // rated player get none.
    const struct {
        int storedSession; // 0: the key is absent (a first launch)
        int rated;
        int session, prompts;
    } cases[] = {{0, 0, 1, 0}, {1, 0, 2, 1}, {2, 0, 2, 1}, {2, 1, 2, 0}};
    for (const auto& c : cases) {
        Scene scene;
        // The key is written only for a count above 0, so that the first case really has no key
        // and not a stored zero.
        if (c.storedSession) scene.GetPrefs().SetInt(std::string(LoadingGame::SessionKey), c.storedSession);
        if (c.rated) scene.GetPrefs().SetInt(std::string(TutorialManager::RatedKey), 1);
        auto& prompt = scene.CreateNode("RateGame").AddComponent<CountingPrompt>();
        Node& canvas = CreateCanvas(scene, "LoadingGame").GetNode();
        LoadingGameDef def;
        def._fill = CreateImage(canvas, {{"_fill"}}).GetNode().Handle();
        // The loading screen is given only the node and has to find the prompt through its
        // interface, which is why the counting component can take the place of the real one.
        def.RateGame = prompt.GetNode().Handle();
        canvas.AddComponent<LoadingGame>(def);
        Seconds(scene, 0.1f);
        EXPECT_EQ(scene.GetPrefs().GetInt(std::string(LoadingGame::SessionKey), 0), c.session);
        // At 6.6 s the bar is full, but the closing punch and the wait after it are not over. By
        // 7.1 s the overlay must be gone and the prompt open, if it is due.
        Seconds(scene, 6.5f);
        EXPECT_EQ(prompt.opened, 0) << "not before the bar has punched and waited";
        Seconds(scene, 0.5f);
        EXPECT_FALSE(canvas.ActiveSelf());
        EXPECT_EQ(prompt.opened, c.prompts) << c.storedSession << " " << c.rated;
    }
}

class RatePrompt : public testing::Test {
protected:
    Scene scene;
    RateGameDef def;
    RateGame* prompt = nullptr;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();

    // Can be called more than once in a test: each call adds another canvas to the same scene and
    // points def and prompt at the newest one.
    void Build(std::string identifier = "com.lanekeep.game", std::string page = "") {
        Node& canvas = CreateCanvas(scene, "RateGame").GetNode();
        def.main = CreateRect(canvas, {"main"}).Handle();
        Node& main = *scene.Get(def.main);
        def.PopupRate = CreateRect(main, {"PopupRate"}).Handle();
        def.PopupThank = CreateRect(main, {"PopupThank"}).Handle();
        for (NodeHandle& star : def.star) {
            Image& image = CreateImage(main, {{"star"}});
            image.GetNode().AddComponent<Button>();
            star = image.GetNode().Handle();
        }
        Image& ok = CreateImage(main, {{"_OkBackBtn"}});
        ok.GetNode().AddComponent<Button>();
        def._OkBackBtn = ok.GetNode().Handle();
        // The popup starts hidden, so that only OpenPopUp can make it visible.
        main.SetActive(false);
        def.applicationIdentifier = std::move(identifier);
        def.ratingPage = std::move(page);
        // The opener is shared with the component, so the test can still read the recorded
        // addresses after handing it over.
        def.opener = opener;
        prompt = &canvas.AddComponent<RateGame>(def);
        Seconds(scene, 0.1f);
    }
    bool Shown(NodeHandle node) { return scene.Get(node)->ActiveInHierarchy(); }
    void Tap(NodeHandle button) {
        scene.Get(button)->GetComponent<Button>()->Click();
        Seconds(scene, 0.3f);
    }
    // Counts the stars showing the gold picture. It does not check which ones they are, only how
    // many.
    int Lit() {
        int n = 0;
        for (NodeHandle star : def.star)
            n += scene.Get(star)->GetComponent<Image>()->Sprite() == def.starGold;
        return n;
    }
    int Rated() { return scene.GetPrefs().GetInt(std::string(TutorialManager::RatedKey), 0); }
};

TEST_F(RatePrompt, ThreeStarsThankAndKeepAskingFourStarsOpenTheStoreAndEndIt) {
    Build();
    EXPECT_EQ(RateGame::instance(scene), prompt);
    prompt->OpenPopUp();
    EXPECT_TRUE(Shown(def.PopupRate));
    EXPECT_EQ(Lit(), 0);

    // The array starts at 0, so this is the third star. Up to here the rating stays unsettled and
    // the player can be asked again.
    Tap(def.star[2]);
    EXPECT_TRUE(Shown(def.PopupThank));
    EXPECT_FALSE(Shown(def.PopupRate));
    EXPECT_EQ(Rated(), 0);
    Tap(def._OkBackBtn);
    EXPECT_FALSE(Shown(def.main));

    prompt->OpenPopUp(); // the next occasion: the rating page with the last choice lit
    EXPECT_TRUE(Shown(def.PopupRate));
    EXPECT_EQ(Lit(), 3);

    Tap(def.star[3]);
    EXPECT_EQ(Rated(), 1);
    EXPECT_FALSE(Shown(def.main));
    // Comparing the whole list also proves that the earlier three-star choice opened nothing.
    EXPECT_EQ(opener->opened, std::vector<std::string>{"market://details?id=com.lanekeep.game"});
}

TEST_F(RatePrompt, AnIdentifierThatIsNoPackageNameIsNeverHandedToTheSystem) {
    Build("com.game --help; x");
    prompt->OpenPopUp();
    Tap(def.star[4]);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_EQ(Rated(), 1) << "the rating is settled all the same";
    // A name that starts with a dot gives an empty page, while digits and underscores inside a
    // part are accepted.
    EXPECT_EQ(RateGame::StorePage(".hidden"), "");
    EXPECT_EQ(RateGame::StorePage("com.studio_2.game"), "market://details?id=com.studio_2.game");
}

TEST_F(RatePrompt, ADesktopOpensItsOwnPageAndNoAddressOfAnotherKind) {
    struct Case {
        const char* page;
        const char* opened; // "": nothing handed to the system
    };
    // Web addresses and the store's own scheme pass unchanged, query included. Another scheme, a
    // space or a quotation mark means that nothing is opened at all; the address is not trimmed or
    // repaired.
    const Case cases[] = {
        {"https://lanekeep.org/", "https://lanekeep.org/"},
        {"http://lanekeep.org/rate?from=game", "http://lanekeep.org/rate?from=game"},
        {"market://details?id=com.lanekeep.game", "market://details?id=com.lanekeep.game"},
        {"file:///etc/passwd", ""},
        {"https://lanekeep.org/ --help", ""},
        {"https://lanekeep.org/\"x", ""},
    };
    for (const Case& c : cases) {
        opener->opened.clear();
        // Created anew for each case and before Build, so a warning from an earlier address cannot
        // satisfy a later one.
        LogCapture log;
        Build("com.lanekeep.game", c.page);
        prompt->OpenPopUp();
        Tap(def.star[4]);
        const std::vector<std::string> expected =
            *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{};
        EXPECT_EQ(opener->opened, expected) << c.page;
        // The warning must appear exactly when nothing was opened: an accepted address that logs
        // it fails just like a refused one that stays silent.
        EXPECT_EQ(log.Contains("not a web or store address"), !*c.opened) << c.page;
        EXPECT_EQ(Rated(), 1) << c.page;
    }
}

TEST_F(RatePrompt, ALaterCopyStaysUnregistered) {
    Build();
    Node& second = scene.CreateNode("RateGame2");
    // The second copy has an empty definition, so it must also get by without its nodes. The first
    // one registered stays the scene's instance.
    second.AddComponent<RateGame>(RateGameDef{});
    EXPECT_EQ(RateGame::instance(scene), prompt);
}

} // namespace
} // namespace lb
