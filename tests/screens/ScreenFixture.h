/*
 * Builds a running battle screen in a constructor, so that a derived test can tap its controls at
 * once. Saved flags and managers come first, then a node for each control, whose handles fill the
 * definitions, then the screen component, and last the machine that enters it. Tests find controls
 * through those definitions and move the game on with Tap, Seconds and Reenter.
 */
#pragma once
// The battle screen on the small battlefield of the battle tests: the tutorial flags, the game speed,
// the screen machine, the advertisement stand-in, and the screen with a bare node for each control.

#include "battle/BattleFixture.h"
#include "battle/step/Cheating.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/CoinCollectAnimation.h"
#include "screens/BattleUI.h"
#include "screens/ToolBarInGame.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "services/AdsManager.h"
#include "services/LocalAdsSdk.h"

#include <string>

namespace lb::test {

// The handle must name a live node with a Label, as nothing is checked on the way.
inline std::string Text(Scene& scene, NodeHandle label) {
    return scene.Get(label)->GetComponent<Label>()->Text();
}
// Takes the parents into account: a button that is switched on inside a hidden panel is not shown.
inline bool Shown(Scene& scene, NodeHandle node) {
    return scene.Get(node)->ActiveInHierarchy();
}

class ScreenFixture : public BattleFixture {
public:
    // The pointers are filled in by the constructor and refer to objects that belong to the scene.
    Node* canvas = nullptr;
    TutorialManager* tutorial = nullptr;
    UIManager* ui = nullptr;
    ToolBarInGame* bar = nullptr;
    BattleUI* screen = nullptr;
    // The definitions are kept after construction because they are how a test names a control, as
    // in Tap(def._battleBtn). Many nodes share names like "Button" or "Panel".
    ToolBarInGameDef barDef;
    BattleUIDef def;
    NodeHandle hint;

    /// `doneSteps`: the tutorial flags already set (all eight for a veteran).
    explicit ScreenFixture(std::initializer_list<TutorialFlag> doneSteps = {}) {
        // Stored before TutorialManager is created, so that it finds the flags when it loads them.
        for (TutorialFlag f : doneSteps)
            scene.GetPrefs().SetInt(std::string(TutorialManager::Keys[size_t(f)]), 1);
        SceneReferences& refs = SceneReferences::Instance(scene);
        tutorial = &scene.CreateNode("TutorialManager").AddComponent<TutorialManager>();
        refs.TutorialManager = tutorial->GetNode().Handle();
        // TimeScale() asks this component for the game speed, so it has to exist in every scene
        // built here.
        scene.CreateNode("Cheating").AddComponent<Cheating>();
        AdsManagerSetup ads;
        ads.settings.ads.loadSeconds = 0.0f;
        ads.settings.ads.rewardSeconds = 2.5f; // paid 0.3 s after the video: within the tests' 3 s
        CreateAdsManager(scene, ads);
        Seconds(1.1f); // the first videos load a second after the SDK starts
        // Three different costs, so that a mix-up between the cards can be noticed.
        SetCosts({3, 5, 9});
        data->Data.CurrentBattle = data->Data.BattleUnlocked = 1;

        canvas = &CreateCanvas(scene, "CanvasUI").GetNode();
        Node& screenNode = CreateRect(*canvas, RectDef::Fill("BattleUI"));
        def._toolBar = BuildToolBar(screenNode);
        // The loop runs over addresses of the fields, so each new handle is written straight into
        // the definition. These buttons get the press animation; the three after them are plain.
        for (NodeHandle* button :
             {&def._battleBtn, &def._backInVictoryBtn, &def._backInDefeatBtn, &def._collectMoreInVictoryBtn,
              &def._collectMoreInDefeatBtn, &def._boostSpeedGame, &def._exitSurrenderBtn, &def._surrenderBtn})
            *button = DipButton(screenNode, "Button").Handle();
        def._openSurrenderBtn = PlainButton(screenNode, "_openSurrenderBtn");
        def._previousBattle = PlainButton(screenNode, "_previousBattle");
        def._nextBattle = PlainButton(screenNode, "_nextBattle");
        for (NodeHandle* label : {&def._textCoinCollected, &def._textBattleIndex,
                                  &def._textCoinCollectVictory, &def._textCoinCollectDefeat,
                                  &def._textDefeatAdvice, &def._textMissionIndex, &def._textBoostSpeedGame})
            *label = CreateLabel(screenNode, {{"Label"}}).GetNode().Handle();
        for (NodeHandle* node : {&def._victoryPopup, &def._defeatPopup, &def._surrenderPlaceholder,
                                 &def.CoinCollectPlaceHolder, &def._missionUI})
            *node = CreateRect(screenNode, {"Panel"}).Handle();
        def._coinInHeader = CreateRect(*canvas, {"CoinCounter", {1, 1}, {1, 1}}).Handle();
        Node& burst = CreateRect(*canvas, {"Burst"});
        CoinCollectAnimationDef burstDef;
        // Five coin images for the burst to move; their flight ends at the coin counter made just
        // above.
        for (int i = 0; i < 5; ++i)
            burstDef.CoinVisual.push_back(CreateImage(burst, {{"Coin"}}).GetNode().Handle());
        burstDef._targetEndingPosition = def._coinInHeader;
        burst.AddComponent<CoinCollectAnimation>(burstDef);
        // Switched off until a collection starts it.
        burst.SetActive(false);
        def._coinCollectAnimation = burst.Handle();
        // The definition has to be complete here, since the screen is built from it.
        screen = &screenNode.AddComponent<BattleUI>(def);
        game->Def().BattleScreen = screenNode.Handle();

        hint = scene.CreateNode("ClickHere").Handle();
        // Only the starting screen and the hint are set. There is no navigation bar, cover or
        // notice marker in this scene, so a test that needs one must add it or use the menu tests'
        // scene.
        UIManagerDef uiDef;
        uiDef.StartingState = screenNode.Handle();
        uiDef.ClickHereAnimation = hint;
        ui = &scene.CreateNode("UIManager").AddComponent<UIManager>(uiDef);
        refs.UIManager = ui->GetNode().Handle();
        Frames(2); // the machine enters the screen at the end of its first frame
    }

    void SetCosts(std::array<float, 3> costs) {
        // Finds the table through SceneReferences and writes the same costs into every age of
        // every timeline, so they hold whichever age a test selects.
        auto* tables = scene.Get(SceneReferences::Instance(scene).ScriptTableObjectReference)
                           ->GetComponent<ScriptTableObjectReference>();
        for (EvolveConfig& t : tables->TimelineEvolveConfig)
            for (AgeConfig& age : t.AgeConfigs)
                age.FoodProduceEntity = costs;
    }

    /// Real seconds in frames of 1/60 s.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// A tap on a control and the press animation after it.
    void Tap(NodeHandle button) {
        // Clicks first and then runs 12 frames, 0.2 x 60, so an action that waits for the press
        // animation has happened when Tap returns.
        scene.Get(button)->GetComponent<Button>()->Click();
        Seconds(0.2f);
    }
    /// Leaves and enters the screen again, as a tab round trip does.
    void Reenter() {
        // Going through null makes the machine leave the screen first, so the second call is a
        // real entry and reads the data again.
        ui->ChangeState(nullptr);
        ui->ChangeState(screen);
    }
    // The speed as the Cheating component holds it, 1.5 under a boost and 0 in a pause.
    float TimeScale() const { return Cheating::Instance()->GetTimeScale(); }

private:
    // The animation is given the inner image and not the button itself, so the node that takes the
    // click is separate from the one that is animated.
    Node& DipButton(Node& parent, const char* name) {
        Image& image = CreateImage(parent, {{name}});
        image.GetNode().AddComponent<Button>();
        Image& inner = CreateImage(image.GetNode(), {{"Inner"}});
        image.GetNode().AddComponent<ButtonAnimation>(ButtonAnimationDef{inner.GetNode().Handle()});
        return image.GetNode();
    }
    NodeHandle PlainButton(Node& parent, const char* name) {
        Image& image = CreateImage(parent, {{name}});
        image.GetNode().AddComponent<Button>();
        return image.GetNode().Handle();
    }
    // Fills barDef on the way and adds the component last, when all handles are known.
    NodeHandle BuildToolBar(Node& parent) {
        Node& node = CreateRect(parent, {"_toolBar"});
        // The bar is built hidden, as it belongs to a running battle.
        node.SetActive(false);
        // The three slots are separate fields in the definition. This array lets one loop fill
        // them, and the same button handle also goes into _cardBtnAnimations.
        NodeHandle* slots[] = {&barDef._cardOne, &barDef._cardTwo, &barDef._cardThree};
        for (size_t i = 0; i < 3; ++i) {
            Node& card = CreateRect(node, {"Card"});
            barDef._cards[i] = card.Handle();
            Node& button = DipButton(card, "Slot");
            *slots[i] = barDef._cardBtnAnimations[i] = button.Handle();
            barDef._iconCards[i] = CreateImage(button, {{"Icon"}}).GetNode().Handle();
            barDef._textFoodProduceEntities[i] = CreateLabel(button, {{"Cost"}}).GetNode().Handle();
        }
        barDef._loading = CreateImage(node, {{"_loading"}}).GetNode().Handle();
        barDef._textAmountFood = CreateLabel(node, {{"_textAmountFood"}}).GetNode().Handle();
        // The label for the food amount is a child of this button, so it is shown and hidden with
        // it.
        Node& ads = DipButton(node, "_watchAdsAddFood");
        barDef._watchAdsAddFood = ads.Handle();
        barDef._textFoodGetByAdsReward = CreateLabel(ads, {{"Text"}}).GetNode().Handle();
        bar = &node.AddComponent<ToolBarInGame>(barDef);
        return node.Handle();
    }
};

} // namespace lb::test
