// The battle screen's layout, in sections:
//   1. the idle view
//   2. the in-battle view and the food toolbar
//   3. popups and the surrender dialog
//   4. the coin burst, the background sweep, and BuildBattleScreen
#include "app/layouts/BattleScreenLayout.h"

#include "platform/files/Catalogue.h"

#include "app/layouts/LayoutKit.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ButtonAnimation.h"
#include "screens/BattleUI.h"
#include "screens/ToolBarInGame.h"

#include <fmt/format.h>

namespace lb {
namespace {

using namespace layout;

// --- 1. the idle view ---------------------------------------------------------------------------

struct IdleView {
    // Handles that BuildBattleScreen copies into BattleUIDef, where each lands under a matching
    // field. missionUI also goes out in BattleScreen, so that the mission panel can fill it.
    NodeHandle battleBtn, previous, next, battleIndex, missionUI, missionIndex;
};

// Builds the idle nodes straight under the screen page and leaves them active. Positions are those
// of a rect's centre measured from its anchor, so with the top anchor a negative y goes down from
// the upper edge of the canvas.
IdleView BuildIdle(Node& screen) {
    IdleView v;
    const Vec2 top{0.5f, 1.0f};
    Image& banner =
        Picture(screen, At("BattleBanner", top, {560, 140}, {0, -320}), "battleui/banner", Color::White());
    v.battleIndex =
        Text(banner.GetNode(), Centre("_textBattleIndex", {520, 100}, {0, 4}), "Battle 1", 68, Gold)
            .GetNode()
            .Handle();
    // The arrows mirror each other about the banner. At x = 390 and 120 wide, an arrow's inner
    // edge is at 330, while the 560 wide banner ends at 280, which leaves 50 units between them.
    v.previous = PictureButton(screen, At("_previousBattle", top, {120, 140}, {-390, -315}),
                               "battleui/arrow_left", Gold)
                     .Handle();
    v.next =
        PictureButton(screen, At("_nextBattle", top, {120, 140}, {390, -315}), "battleui/arrow_right", Gold)
            .Handle();

    // The last argument makes the panel a raycast target, so a tap lands on it once the mission
    // panel adds its handler.
    Image& mission = Picture(screen, At("_missionUI", top, {960, 210}, {0, -520}), "battleui/mission",
                             Color::White(), true);
    Node& m = mission.GetNode();
    Picture(m, At("Icon", {0, 0.5f}, {110, 110}, {90, 4}), "Gem");
    // Anchored to the panel's left edge like the icon. The icon ends at 90 + 55 = 145 and this 600
    // wide label starts at 470 - 300 = 170, so widening either one needs the other moved.
    v.missionIndex = Text(m, At("_textMissionIndex", {0, 0.5f}, {600, 70}, {470, 36}), "Beginner Task", 50,
                          Gold, TextAlign::Left)
                         .GetNode()
                         .Handle();
    // The task line, the reward and the tap come with the mission panel (MissionLayout).
    v.missionUI = m.Handle();

    // Measured from the bottom edge, the button spans 345 to 535. The toolbar's rect reaches up to
    // 410, so the two overlap if they are ever shown together.
    DipButton start = MakeDipButton(screen, At("_battleBtn", {0.5f, 0.0f}, {600, 190}, {0, 440}),
                                    "battleui/button_wide", "battleui/inner_wide", {560, 130}, Orange);
    // The caption is a child of the button's face, not of its outer node, so it follows the face
    // when that moves.
    Text(*start.face, RectDef::Fill("Text"), "BATTLE", 84);
    v.battleBtn = start.node->Handle();
    return v;
}

// --- 2. the in-battle view and the food toolbar -------------------------------------------------

struct BattleView {
    // The three parts that BuildBattleScreen hides until the first battle are coinHolder,
    // openSurrender and boost. The two labels are children of the counter and of the boost button,
    // so they disappear with them and need no switch of their own.
    NodeHandle coinHolder, textCoin, openSurrender, boost, textBoost;
};

// Everything here is built active. BuildBattleScreen switches it off afterwards, once it has the
// handles.
BattleView BuildInBattle(Node& screen) {
    BattleView v;
    const Vec2 top{0.5f, 1.0f};
    // Under the battle banner and the mission panel, which both stay up during the battle.
    Image& holder =
        Picture(screen, At("CoinCollectPlaceHolder", top, {320, 100}, {0, -700}), "battleui/pill");
    v.textCoin = Text(holder.GetNode(), RectDef::Fill("_textCoinCollected"), "<sprite name=\"Coin\">0", 56)
                     .GetNode()
                     .Handle();
    v.coinHolder = holder.GetNode().Handle();

    DipButton surrender = MakeDipButton(screen, At("_openSurrenderBtn", {0, 1}, {140, 140}, {100, -300}),
                                        "battleui/button_square", "battleui/inner_square", {110, 96}, Red);
    Picture(*surrender.face, Centre("Flag", {80, 80}), "battleui/flag");
    // This handle must be set before the key cap is made, because KeyCapLabel is given it to know
    // which button the cap belongs to. The boost button below follows the same order.
    v.openSurrender = WithShortcut(*surrender.node, {KeyOf('q'), Key::PadBack}).Handle();
    KeyCapLabel(*surrender.node, At("KeyCap", {0.5f, 0}, {110, 52}, {0, -34}), v.openSurrender);

    // Beside the coin counter: at the banner's height it covered the battle's number.
    DipButton boost = MakeDipButton(screen, At("_boostSpeedGame", {1, 1}, {300, 110}, {-180, -700}),
                                    "battleui/pill_button", "battleui/inner_pill", {270, 76}, Violet);
    v.textBoost = Text(*boost.face, RectDef::Fill("_textBoostSpeedGame"), "<sprite name=\"Ads\"> x1.5", 50)
                      .GetNode()
                      .Handle();
    v.boost = WithShortcut(*boost.node, {KeyOf('f'), Key::PadLeftShoulder}).Handle();
    KeyCapLabel(*boost.node, At("KeyCap", {0.5f, 0}, {110, 52}, {0, -34}), v.boost);
    return v;
}

// Shared by the panel itself and by the camera's view band in BuildBattleScreen. Centred at y =
// 200 and 420 high, the bar tops out at 200 + 210 = 410, and the band starts exactly there.
// Changing the rect therefore moves the lower edge of the visible battlefield too.
const RectDef ToolBarRect = At("_toolBar", {0.5f, 0.0f}, {1080, 420}, {0, 200});

// Creates the bar's nodes and collects their handles, but adds no ToolBarInGame: BuildFoodToolBar
// does that with the finished definition. The bar's own handle comes back through toolBarNode, as
// the definition has no field for it here.
ToolBarInGameDef BuildToolBar(Node& screen, NodeHandle& toolBarNode) {
    ToolBarInGameDef d;
    Image& panel = CreateImage(screen, {ToolBarRect, "battleui/toolbar"});
    Node& bar = panel.GetNode();
    toolBarNode = bar.Handle();

    // The top row is placed from the bar's centre and has to fit within 540 units on either side:
    // the counter covers -510 to -260, the progress trough -250 to 210, and the ad button 240 to
    // 500.
    Image& food = Picture(bar, Centre("FoodCounter", {250, 96}, {-385, 130}), "battleui/pill");
    d._textAmountFood = Text(food.GetNode(), RectDef::Fill("_textAmountFood"), "<sprite name=\"Meat\">0", 56)
                            .GetNode()
                            .Handle();
    Image& trough = Picture(bar, Centre("FoodProgress", {460, 56}, {-20, 130}), "battleui/bar_back");
    d._loading = Picture(trough.GetNode(), RectDef::Fill("_loading"), "battleui/bar_fill").GetNode().Handle();
    // The bar starts empty. Only the handle was kept from the chained call, so the image is looked
    // up again through the scene.
    if (Node* n = bar.GetScene().Get(d._loading)) n->GetComponent<Image>()->SetFillAmount(0.0f);

    DipButton ads = MakeDipButton(bar, Centre("_watchAdsAddFood", {260, 110}, {370, 132}),
                                  "battleui/pill_button", "battleui/inner_pill", {232, 76}, Green);
    d._watchAdsAddFood = ads.node->Handle();
    d._textFoodGetByAdsReward = Text(*ads.face, RectDef::Fill("_textFoodGetByAdsReward"),
                                     "<sprite name=\"Ads\"><sprite name=\"Meat\">20", 46)
                                    .GetNode()
                                    .Handle();

    // The names, shortcuts and handle pointers are parallel arrays: index i must mean the same
    // card in all of them.
    const char* names[] = {"_cardOne", "_cardTwo", "_cardThree"};
    // A gamepad's A presses the focused button, so the third slot is on the right shoulder.
    constexpr Shortcut slotKeys[] = {
        {KeyOf('1'), Key::PadX}, {KeyOf('2'), Key::PadY}, {KeyOf('3'), Key::PadRightShoulder}};
    // The buttons are three separate fields of the definition, while the other card parts are
    // arrays. These pointers let the one loop fill them as well.
    NodeHandle* buttons[] = {&d._cardOne, &d._cardTwo, &d._cardThree};
    // Each pass builds one card: the rect, the button filling it, the icon, the price, the dark
    // overlay, then the animation and the shortcut that refer to them. The cards' centres come out
    // at x = -350, 0 and 350. Being 320 wide they leave gaps of 30 and reach 510, inside the bar's
    // half width of 540.
    for (size_t i = 0; i < 3; ++i) {
        Node& card =
            CreateRect(bar, Centre(fmt::format("_cards{}", i), {320, 260}, {-350.0f + 350.0f * i, -60}));
        // The overlay is made first so the button's animation can hold it; it sits on the inner face.
        DipButton b =
            MakeDipButton(card, RectDef::Fill(names[i]), "battleui/card", "battleui/inner_card", {284, 206},
                          {Color::FromRgba8(90, 90, 90), Color::FromRgba8(128, 128, 128)}, false);
        d._iconCards[i] = Picture(*b.face, Centre(fmt::format("_iconCards{}", i), {150, 150}, {0, 24}), "")
                              .GetNode()
                              .Handle();
        // Keeps a picture that is not square from being stretched to the 150 x 150 rect.
        if (Node* icon = card.GetScene().Get(d._iconCards[i]))
            icon->GetComponent<Image>()->SetPreserveAspect(true);
        Image& price = Picture(*b.face, Centre("Price", {200, 62}, {0, -70}), "battleui/pill");
        d._textFoodProduceEntities[i] =
            Text(price.GetNode(), RectDef::Fill(fmt::format("_textFoodProduceEntities{}", i)),
                 "<sprite name=\"Meat\">0", 44)
                .GetNode()
                .Handle();
        // A dark tint at 45% opacity across the whole face. It has to exist before the animation
        // below, which takes its handle.
        Image& fade = Picture(*b.face, RectDef::Fill("FadeIcon"), "battleui/inner_card",
                              Color{0.05f, 0.06f, 0.12f, 0.45f});
        b.node->AddComponent<ButtonAnimation>(
            ButtonAnimationDef{b.face->Handle(), 6.0f, -12.0f, fade.GetNode().Handle()});
        WithShortcut(*b.node, slotKeys[i]);
        // Sits in the face's upper left corner: 76 x 52 centred at (48, -34) leaves 10 units to
        // the left edge and 8 to the top.
        KeyCapLabel(*b.face, At("KeyCap", {0, 1}, {76, 52}, {48, -34}), b.node->Handle());
        d._cards[i] = card.Handle();
        *buttons[i] = b.node->Handle();
        // The same node as the card's button, since the ButtonAnimation was added to it. The
        // definition wants it in both places.
        d._cardBtnAnimations[i] = b.node->Handle();
    }
    return d;
}

// --- 3. popups and the surrender dialog ---------------------------------------------------------

struct Popup {
    // The parts of one result popup. advice is set for the defeat popup only and stays an empty
    // handle for victory.
    NodeHandle root, back, collectMore, coinText, advice;
};

// Builds either result popup from one layout. The flag picks the node names, the title and its
// colour, and the extras: victory gets rays, stars and the ad tip, defeat gets the advice line.
// Both carry the same two buttons and are returned hidden.
Popup BuildResult(Node& screen, bool victory) {
    Popup p;
    Node& root = PopupDimmer(screen, victory ? "_victoryPopup" : "_defeatPopup");
    p.root = root.Handle();
    if (victory) Picture(root, Centre("Rays", {1000, 1000}, {0, 430}), "battleui/rays");
    Image& card =
        Picture(root, Centre("Panel", {920, 1040}, {0, -40}), "battleui/popup", Color::White(), true);
    Node& c = card.GetNode();
    Image& ribbon = Picture(c, Centre("Ribbon", {800, 180}, {0, 500}), "battleui/ribbon",
                            victory ? Gold : Color::FromRgba8(150, 156, 180));
    // N_ is by gettext custom a marker that leaves the string as it is, so both titles can be
    // collected for translation although they stand inside a conditional.
    Text(ribbon.GetNode(), Centre("Title", {640, 130}, {0, 14}), victory ? N_("VICTORY") : N_("DEFEAT"), 96,
         Ink);
    // Three stars at x = -190, 0 and 190. The middle one is larger (170 against 130) and 40 units
    // higher, which gives the row its arch. The gap between neighbours is 190 - 85 - 65 = 40.
    if (victory)
        for (int i = 0; i < 3; ++i)
            Picture(c,
                    Centre(fmt::format("Star{}", i), i == 1 ? Vec2{170, 170} : Vec2{130, 130},
                           {(i - 1) * 190.0f, i == 1 ? 680.0f : 640.0f}),
                    "battleui/star");
    Text(c, Centre("Caption", {760, 70}, {0, 300}), "Coins collected", 52, Ink);
    p.coinText =
        Text(c, Centre(victory ? "_textCoinCollectVictory" : "_textCoinCollectDefeat", {760, 150}, {0, 180}),
             "<sprite name=\"Coin\">0", 120, Ink)
            .GetNode()
            .Handle();
    if (victory)
        Text(c, Centre("Tip", {800, 60}, {0, 60}), "Watch an ad to double your coins!", 40, Brown);
    else { // what helps depends on the wallet and the prices, written when the battle is lost
        // Created without text but with its full rect and wrapping on, because the sentence
        // written later can vary in length and must stay within 820 units.
        Label& advice = Text(c, Centre("_textDefeatAdvice", {820, 100}, {0, 50}), "", 36, Brown);
        advice.SetWrap(true);
        p.advice = advice.GetNode().Handle();
    }
    p.collectMore = WideButton(c,
                               Centre(victory ? "_collectMoreInVictoryBtn" : "_collectMoreInDefeatBtn",
                                      {560, 170}, {0, -130}),
                               Green, "<sprite name=\"Ads\"> Collect x2", 64)
                        .node->Handle();
    p.back = WideButton(c, Centre(victory ? "_backInVictoryBtn" : "_backInDefeatBtn", {560, 170}, {0, -330}),
                        Blue, "Collect", 64)
                 .node->Handle();
    // The back shortcut goes to the plain Collect button, not to the one with the ad, so leaving
    // the popup by key or gamepad takes the ordinary way out.
    WithShortcut(screen.GetScene(), p.back, BackShortcut);
    root.SetActive(false);
    return p;
}

// --- 4. the coin burst, the background sweep, and BuildBattleScreen -----------------------------

/// The sweep over the battlefield while one background replaces another: a bright band at the
/// sliding mask's edge, placed by the material float "_TimeTransition" (-0.5 .. 1.5: the edge runs
/// from the left of the view to its right).
class EnvironmentSweep : public Drawable {
public:
    explicit EnvironmentSweep(Vec2 size) : _size(size) {}

    // Maps the property's -0.5 .. 1.5 to t = 0 .. 1 and then to an x across the view. With a view
    // 10 wide, -0.5 puts the edge at -5, 0.5 at 0 and 1.5 at 5. While the material has no value,
    // the default keeps the edge at the left border.
    void Draw(DrawContext& context) override {
        const float t = (GetMaterial().GetFloat(BattleUI::TimeTransitionProperty, -0.5f) + 0.5f) * 0.5f;
        const float edge = -_size.x * 0.5f + t * _size.x;
        const float half = _size.y * 0.5f;
        constexpr int Slices = 8;
        constexpr float Width = 0.5f; // world units of the glow on each side of the edge
        for (int i = 0; i < Slices; ++i) {
            // Fades the glow away from the edge. a falls from 1 in steps of 1/8 and is squared in
            // the colour, so the opacity is 0.5 in the first slice, 0.125 in the fifth and under
            // 0.01 in the last.
            const float a = 1.0f - static_cast<float>(i) / Slices;
            for (const float side : {-1.0f, 1.0f}) {
                // Each slice is 0.5 / 8 = 0.0625 world units wide, and neighbours share a border,
                // so the band has no gaps.
                const float x0 = edge + side * Width * i / Slices,
                            x1 = edge + side * Width * (i + 1) / Slices;
                // On the left side the slices run towards smaller x, so x1 is below x0. Sorting
                // the two keeps lo the lower left corner on both sides.
                const Vec2 lo{std::min(x0, x1), -half}, hi{std::max(x0, x1), half};
                context.renderer.FillQuad(context.NodeQuad(GetNode(), lo, hi),
                                          context.Tint(Color{1.0f, 0.93f, 0.6f, 0.5f * a * a}));
            }
        }
    }

private:
    // Width and height of the view in world units, fixed when the sweep is built.
    Vec2 _size;
};

constexpr int SweepOrder = -2990; // over the backgrounds (-3000), under the castles and units

// What BuildSweep hands to BattleUIDef. quarterDistance is a quarter of the view's width, in world
// units.
struct SweepParts {
    NodeHandle sweep, mask;
    float quarterDistance = 1.0f;
};

// Builds the world side of the background change: a root at the camera's centre with the glowing
// band and the sliding mask under it, both inactive. Without a camera it falls back to a view 10
// units wide around the origin, with the height taken from the camera's aspect.
SweepParts BuildSweep(Scene& scene, NodeHandle cameraHandle, NodeHandle holderHandle) {
    Vec2 centre{0.0f, 0.0f}, view{10.0f, 10.0f / Camera::Aspect()};
    if (Node* cam = scene.Get(cameraHandle))
        if (auto* camera = cam->GetComponent<Camera>()) {
            centre = cam->Position();
            // An orthographic size is half the view's height, hence the doubling. For a size of 8
            // the view is 16 high and 16 times the aspect wide. The value is read once, here, so
            // the camera must already have its battle size.
            view = {2.0f * camera->OrthographicSize() * Camera::Aspect(), 2.0f * camera->OrthographicSize()};
        }
    // Drawn masks shape the outside of a drawable in scene order, so the sliding mask must come before
    // the castles' masks: it lives under the backgrounds' holder, which the battlefield builds first.
    Node& root = scene.CreateNode("BackgroundSweep", scene.Get(holderHandle));
    root.SetPosition(centre);
    Node& sweep = scene.CreateNode("_transitionEnvironment", &root);
    sweep.AddComponent<EnvironmentSweep>(view).SetSortingOrder(SweepOrder);
    sweep.SetActive(false);
    // The mask starts just left of the view and slides across it; the old background shows only
    // outside it, so the new one is uncovered from the left.
    Node& mask = scene.CreateNode("_maskEnvironment", &root);
    // The mask is as wide as the view and centred one full width to the left. For a view 10 wide
    // it covers -15 to -5, so its right edge just touches the view's left border.
    mask.SetLocalPosition({-view.x, 0.0f});
    // The 2 extra units of height let the mask reach 1 unit past the view at the top and at the
    // bottom.
    mask.AddComponent<SpriteMask>().SetSize({view.x, view.y + 2.0f});
    mask.SetActive(false);
    // Four of these distances add up to the view's width, which is the way the mask has to go from
    // its start to covering the view.
    return {sweep.Handle(), mask.Handle(), view.x * 0.25f};
}

// The burst gets its own canvas, so its sorting order can lift the coins over the header. They fly
// to the header's counter, or to the battle's own counter when no header handle is given.
NodeHandle BuildCoinBurst(Scene& scene, const BattleScreenDef& def, NodeHandle fallbackTarget) {
    return IconBurst(scene, "CoinBurstCanvas", def.burstSortingOrder,
                     Centre("_coinCollectAnimation", {10, 10}, {0, 60}), "Coin", 96,
                     def.coinInHeader ? def.coinInHeader : fallbackTarget);
}

} // namespace

// Builds the dialog hidden and attaches no behaviour: the calling screen wires the returned
// handles. The text and note go into one line each, 60 units high, so callers should keep them
// short.
SurrenderDialog BuildSurrenderDialog(Node& screen, const char* text, const char* note) {
    SurrenderDialog s;
    Node& root = PopupDimmer(screen, "_surrenderPlaceholder");
    Image& card =
        Picture(root, Centre("Panel", {880, 640}, {0, 40}), "battleui/dialog", Color::White(), true);
    Node& c = card.GetNode();
    Text(c, Centre("Title", {760, 110}, {0, 190}), "Surrender?", 88, Ink);
    Text(c, Centre("Text", {760, 60}, {0, 80}), text, 46, Brown);
    Text(c, Centre("Note", {800, 60}, {0, 20}), note, 40, Brown);
    s.exit = WideButton(c, Centre("_exitSurrenderBtn", {380, 160}, {-200, -160}), Green, "Fight on", 58)
                 .node->Handle();
    // Back answers "Fight on", so dismissing the dialog by reflex does not give up the battle.
    WithShortcut(c.GetScene(), s.exit, BackShortcut);
    // Placed as the mirror image of the other button: 380 wide at x = -200 and 200, the two are 20
    // units apart.
    s.surrender =
        WideButton(c, Centre("_surrenderBtn", {380, 160}, {200, -160}), Red, "Give up", 58).node->Handle();
    s.placeholder = root.Handle();
    root.SetActive(false);
    return s;
}

// Adds the ToolBarInGame only after BuildToolBar has filled every handle in its definition. Each
// call makes a separate bar, so the screens do not share one.
NodeHandle BuildFoodToolBar(Node& screen) {
    NodeHandle node;
    const ToolBarInGameDef def = BuildToolBar(screen, node);
    // Built inactive: the screen shows it for its battles.
    Node* bar = screen.GetScene().Get(node);
    bar->AddComponent<ToolBarInGame>(def);
    bar->SetActive(false);
    return node;
}

// Builds the parts first, collecting handles, and adds the BattleUI component last, when
// everything it refers to exists. The battlefield must come before this call, since the sweep
// reads its camera and hangs its mask under its background holder.
BattleScreen BuildBattleScreen(Scene& scene, const BattleScreenDef& def) {
    BattleScreen out;
    Node* canvas = scene.Get(def.canvas);
    // With no canvas handle, or one that no longer resolves, the screen makes a canvas of its own
    // and is still built.
    if (!canvas) canvas = &CreateCanvas(scene, "CanvasUI").GetNode();
    Node& screen = CreateRect(*canvas, RectDef::Fill("BattleUI"));

    const IdleView idle = BuildIdle(screen);
    const BattleView inBattle = BuildInBattle(screen);
    const NodeHandle toolBarNode = BuildFoodToolBar(screen);
    const Popup victory = BuildResult(screen, true);
    const Popup defeat = BuildResult(screen, false);
    const SurrenderDialog surrender = BuildSurrenderDialog(screen, N_("You will lose this battle."),
                                                           N_("The coins collected so far are kept."));
    const SweepParts sweep = BuildSweep(scene, def.camera, def.environmentHolder);
    // The field is drawn above the toolbar's band only, so that nothing of it (a sunk castle, the next
    // battle's castle) shows there once the bar hides.
    if (Node* cam = scene.Get(def.camera))
        if (auto* camera = cam->GetComponent<Camera>())
            camera->SetViewBand({0.0f, ToolBarRect.position.y + ToolBarRect.size.y * 0.5f},
                                {ReferenceWidth, ReferenceHeight});
    // Needs the in-battle view first, because the coin counter there is the target to fall back
    // on.
    const NodeHandle burst = BuildCoinBurst(scene, def, inBattle.coinHolder);

    // The in-battle view waits for the first battle.
    for (NodeHandle h : {inBattle.coinHolder, inBattle.openSurrender, inBattle.boost})
        if (Node* n = scene.Get(h)) n->SetActive(false);

    // From here on it is wiring only: each field receives the handle of the node built above. A
    // new field in BattleUIDef needs its line here, or it keeps its default.
    BattleUIDef d;
    d._battleBtn = idle.battleBtn;
    d._toolBar = toolBarNode;
    d._victoryPopup = victory.root;
    d._defeatPopup = defeat.root;
    d._backInVictoryBtn = victory.back;
    d._backInDefeatBtn = defeat.back;
    d._collectMoreInVictoryBtn = victory.collectMore;
    d._collectMoreInDefeatBtn = defeat.collectMore;
    d._textCoinCollected = inBattle.textCoin;
    d._coinCollectAnimation = burst;
    // The same choice as in BuildCoinBurst. The two must agree, or the coins would fly to one
    // counter while the screen works with another.
    d._coinInHeader = def.coinInHeader ? def.coinInHeader : inBattle.coinHolder;
    d._previousBattle = idle.previous;
    d._nextBattle = idle.next;
    d._textBattleIndex = idle.battleIndex;
    d._textCoinCollectVictory = victory.coinText;
    d._textCoinCollectDefeat = defeat.coinText;
    d._textDefeatAdvice = defeat.advice;
    d._transitionEnvironment = sweep.sweep;
    d._maskEnvironment = sweep.mask;
    d._configCachePosition = sweep.quarterDistance;
    d._timeTransitionEnvironment = 1.5f;
    d._missionUI = idle.missionUI;
    d._textMissionIndex = idle.missionIndex;
    d._surrenderBtn = surrender.surrender;
    d._openSurrenderBtn = inBattle.openSurrender;
    d._exitSurrenderBtn = surrender.exit;
    d._surrenderPlaceholder = surrender.placeholder;
    d._boostSpeedGame = inBattle.boost;
    d._textBoostSpeedGame = inBattle.textBoost;
    d.CoinCollectPlaceHolder = inBattle.coinHolder;
    d.RateGame = def.rateGame;
    screen.AddComponent<BattleUI>(d);

    // A smaller set of the same handles, for callers outside the screen. ToolBar and the two
    // popups are inactive at this point; the screen itself is active.
    out.BattleUI = screen.Handle();
    out.ToolBar = toolBarNode;
    out.CoinCollectAnimation = burst;
    out.CoinCollectPlaceHolder = inBattle.coinHolder;
    out.VictoryPopup = victory.root;
    out.DefeatPopup = defeat.root;
    out.MissionUI = idle.missionUI;
    return out;
}

} // namespace lb
