// The summon screen's layout, in sections:
//   1. palette and widget helpers
//   2. the page: summon level, grid, summon buttons
//   3. the grid cell template
//   4. the reward overlay and its reveal slots
//   5. the odds, total-boost and card-detail popups
//   6. BuildGachaScreen
#include "app/layouts/GachaLayout.h"
#include "platform/files/Catalogue.h"

#include "app/layouts/LayoutKit.h"

#include "cards/CardGacha.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ButtonAnimation.h"
#include "screens/Card.h"
#include "screens/GachaUI.h"
#include "screens/SummoningRateVisual.h"
#include "screens/UpdateCard.h"

#include <fmt/format.h>

#include <array>

namespace lb {
namespace {

// --- 1. palette and widget helpers --------------------------------------------------------------

using namespace layout;

// Darker than the kit's dimmer: the reveal's glows read better on it.
constexpr Color Veil = Color::FromRgba8(8, 10, 26, 200);

// Indexed by the numeric value of Rarity and used to form sprite paths, so the order has to match
// the enumeration. With a larger RarityCount the array would still compile, but the entries
// without a name would be null pointers.
constexpr std::array<const char*, RarityCount> RarityNames{"common", "rare", "epic", "legendary"};

// Shorthand for Picture that returns the image, for callers that go on to set its aspect or add
// children.
Image& Art(Node& parent, RectDef rect, std::string sprite, Color color = Color::White()) {
    return Picture(parent, std::move(rect), std::move(sprite), color);
}

// Returns only the handle, which is what the definitions store. Where a label needs wrapping or a
// top alignment, the code fills a LabelDef and calls CreateLabel instead.
NodeHandle Words(Node& parent, RectDef rect, std::string text, float size, Color color = Color::White(),
                 TextAlign align = TextAlign::Center) {
    return Text(parent, std::move(rect), std::move(text), size, color, align).GetNode().Handle();
}

/// A dipping button; `face` takes the caption.
struct Pressable {
    NodeHandle button;
    Node* face = nullptr;
};
Pressable DippingButton(Node& parent, RectDef rect, Tint tint, const char* outer, const char* inner,
                        Vec2 innerInset, bool dips = true) {
    // Read before `rect` is moved into the next call. The inset is the total taken off each
    // dimension, not a border per side: a button of 470 x 200 with {40, 60} gets a face of 430 x
    // 140.
    const Vec2 faceSize = rect.size - innerInset;
    const DipButton b = MakeDipButton(parent, std::move(rect), outer, inner, faceSize, tint, dips);
    return {b.node->Handle(), b.face};
}

NodeHandle CaptionButton(Node& parent, RectDef rect, Tint tint, std::string caption, float size) {
    return WideButton(parent, std::move(rect), tint, std::move(caption), size).node->Handle();
}

/// A full-screen veil that takes every tap, the root of a popup.
Node& Veiled(Node& parent, const char* name) {
    Node& node = PopupDimmer(parent, name, Veil);
    // Hidden before the caller adds anything, so all four popups start closed and their builders
    // need no call of their own for it.
    node.SetActive(false);
    return node;
}

/// A bar: a trough with a fill image of `fill`'s colour, and a text over both.
struct Bar {
    NodeHandle fill, text;
};
Bar ProgressBar(Node& parent, RectDef rect, const char* fillName, const char* textName, float fontSize,
                Color fill = Color::White()) {
    Image& trough = Art(parent, std::move(rect), "battleui/bar_back");
    Bar bar;
    // The fill is created before the text and inset by 4 in the trough; the text spans the whole
    // trough, so it stays centred however far the bar is filled.
    bar.fill = Art(trough.GetNode(), RectDef::Fill(fillName, 4), "cards/bar_fill", fill).GetNode().Handle();
    bar.text = Words(trough.GetNode(), RectDef::Fill(textName), "0/0", fontSize);
    return bar;
}

// --- 2. the page: summon level, grid, summon buttons --------------------------------------------

constexpr Vec2 CellSize{180.0f, 250.0f};

// Carries the handles from BuildPage to BuildGachaScreen, which copies them into the GachaUIDef;
// nothing keeps a Page after that.
struct Page {
    NodeHandle levelText, progressFill, progressText, openOdds, openBoosts, one, ten, content;
    NodeHandle priceOne, priceTen;
};

// Lays the page out from both ends: the summon panel hangs from the top edge under the header, the
// summon buttons stand on the bottom bar, and the grid takes whatever height is left between them.
Page BuildPage(Node& screen) {
    Page p;
    const Vec2 top{0.5f, 1.0f}, bottom{0.5f, 0.0f};
    // `At` places the middle of the panel. Half its height is 135, so with the offset of 155 it
    // begins 20 below the header and ends at 290 below it.
    Image& panel =
        Art(screen, At("SummonPanel", top, {1000, 270}, {0, -HeaderHeight - 155}), "battleui/mission");
    Node& s = panel.GetNode();
    Image& badge = Art(s, Centre("LevelBadge", {170, 170}, {-395, 0}), "ui/badge");
    Words(badge.GetNode(), Centre("Caption", {150, 40}, {0, 44}), "LEVEL", 30, Gold);
    p.levelText = Words(badge.GetNode(), Centre("_textLevelSummon", {150, 90}, {0, -8}), "1", 76);
    // Dark on the panel's pale face: gold there could not be read.
    Words(s, Centre("Title", {620, 60}, {40, 84}), "Summon level", 46, Ink, TextAlign::Left);
    const Bar bar = ProgressBar(s, Centre("SummonProgress", {620, 60}, {40, 18}), "_sliderProcessSummon",
                                "_textProcessSummon", 36, Color::FromRgba8(255, 200, 80));
    p.progressFill = bar.fill;
    p.progressText = bar.text;
    // Builds one of the two small buttons and returns its handle. The face is {300, 96} less {30,
    // 34}, thus 270 x 62; the icon covers -124 to -68 on it and the caption -65 to 125, so the two
    // stay apart.
    auto chip = [&s](const char* name, const char* caption, float x, const char* icon) {
        // No dip: they answer only once the tutorial's summon is done.
        Pressable b = DippingButton(s, Centre(name, {300, 96}, {x, -76}), Blue, "battleui/pill_button",
                                    "battleui/inner_pill", {30, 34}, false);
        Art(*b.face, Centre("Icon", {56, 56}, {-96, 0}), icon);
        Words(*b.face, Centre("Text", {190, 60}, {30, 0}), caption, 40);
        return b.button;
    };
    // Centres at -110 and 230 with a width of 300 give -260 to 40 and 80 to 380: a gap of 40, and
    // clear of the level badge, which ends at -310.
    p.openOdds = chip("_openSummoningRateVisual", N_("Odds"), -110, "cards/odds");
    p.openBoosts = chip("_openTotalBoostsPopup", N_("Boosts"), 230, "cards/boosts");

    // Both edges are measured upwards from the bottom of the 1920 high canvas. The top lies 310
    // below the header, 20 under the summon panel; the bottom lies 250 above the bar, over the
    // summon buttons, which end at 222.
    const float gridTop = 1920.0f - HeaderHeight - 310.0f, gridBottom = BarHeight + 250.0f;
    const float gridHeight = gridTop - gridBottom;
    // The backing is 24 higher than the span and the scroll view below is 16 lower, both around
    // the same middle. That leaves a border of 12 + 8 = 20 at top and bottom, equal to the 20 at
    // each side from 1040 against 1000.
    Art(screen, At("GridPanel", bottom, {1040, gridHeight + 24}, {0, gridBottom + gridHeight * 0.5f}),
        "ui/content_panel");
    // The viewport's own colour has an alpha of 0, so the panel drawn behind it shows between the
    // cells.
    ScrollView& scroll = CreateScrollView(
        screen, {{At("CardGrid", bottom, {1000, gridHeight - 16}, {0, gridBottom + gridHeight * 0.5f}), "",
                  Color{1, 1, 1, 0}},
                 {1000, gridHeight - 16}});
    // Looked up by the name CreateScrollView gives it, so this has to come before the rename to
    // the field's name.
    Node* content = scroll.GetNode().Find("Content");
    content->SetName("_contentCardHolder");
    // Five columns need 5 x 180 + 4 x 18 = 972 of the 1000 available. A wider cell or gap has to
    // stay within the remaining 28, or the number of columns must drop.
    content->AddComponent<GridLayout>(GridLayoutDef{CellSize, {18, 20}, 5, 24, 24, true});
    p.content = content->Handle();

    // Builds one summon button. The lambda returns the button's handle and hands the price label
    // back through `priceText`, since both are needed later: the button for the tap and the label
    // for the price.
    auto summon = [&screen, bottom](const char* name, float x, Tint tint, const char* caption,
                                    const char* priceName, const char* price, NodeHandle& priceText) {
        Pressable b = DippingButton(screen, At(name, bottom, {470, 200}, {x, BarHeight + 122}), tint,
                                    "battleui/button_wide", "battleui/inner_wide", {40, 60});
        Words(*b.face, Centre("Text", {420, 70}, {0, 26}), caption, 58);
        priceText = Words(*b.face, Centre(priceName, {420, 56}, {0, -34}), price, 46);
        return b.button;
    };
    // The centres at -250 and 250 with a width of 470 leave 30 between the buttons and keep them
    // 485 from the middle at most. The prices are only starting texts; their handles go to GachaUI
    // along with the buttons.
    p.one = summon("_gachaOneTime", -250, Orange, N_("Summon x1"), "_textPriceOneTime",
                   "<sprite name=\"Gem\">100", p.priceOne);
    p.ten = summon("_gachaTenTime", 250, Violet, N_("Summon x10"), "_textPriceTenTime",
                   "<sprite name=\"Gem\">950", p.priceTen);
    return p;
}

// --- 3. the grid cell template ------------------------------------------------------------------

Node& BuildCell(Scene& scene, Node* parent) {
    // Registered as a template, this runs with whatever parent the template call supplies. With
    // none, it creates a canvas of its own, so the cell has a parent in either case.
    Node& holder = parent ? *parent : CreateCanvas(scene, "GachaCardCanvas").GetNode();
    Image& back = CreateImage(holder, {Centre("Card", CellSize), "cards/cell", Color::White(), 1.0f, true});
    Node& cell = back.GetNode();
    cell.AddComponent<Button>();
    CardDef d;
    // The cell itself is the button, so a tap anywhere on the card opens its details.
    d._openUpdateCardPopup = cell.Handle();
    d._cardRarity = Art(cell, RectDef::Fill("_cardRarity"), "cards/frame").GetNode().Handle();
    Image& icon = Art(cell, Centre("_icon", {150, 150}, {0, 34}), "");
    icon.SetPreserveAspect(true);
    d._icon = icon.GetNode().Handle();
    // The rows below the icon are packed tightly: the icon ends at -41, the band covers -42 to -82
    // and the piece bar -82 to -122, in a cell that ends at -125. A higher row would push into its
    // neighbour.
    Image& band = Art(cell, Centre("LevelBand", {160, 40}, {0, -62}), "cards/band");
    d._textLevel = Words(band.GetNode(), RectDef::Fill("_textLevel"), "Level 1", 28);
    const Bar bar =
        ProgressBar(cell, Centre("Pieces", {164, 40}, {0, -102}), "_sliderProgressPiece", "_textPiece", 26);
    d._sliderProgressPiece = bar.fill;
    d._textPiece = bar.text;
    // Placed on the upper right corner, which it overhangs by 10 to the side and 7 above. It
    // starts hidden, and Card gets its handle.
    Node& ready = Art(cell, Centre("_ableUpgrade", {64, 64}, {68, 100}), "cards/ready").GetNode();
    ready.SetActive(false);
    d._ableUpgrade = ready.Handle();
    // Added last, when every handle of the definition has been set.
    cell.AddComponent<Card>(d);
    return cell;
}

// --- 4. the reward overlay and its reveal slots -------------------------------------------------

constexpr Vec2 SlotSize{190.0f, 300.0f};

// Builds one reveal slot as nested nodes. The slot is what the holder's grid positions, the body
// inside it holds everything visible, and the face inside the body holds only what belongs to the
// card. The level ribbon and the sparkle sit on the body beside the face, so they do not follow
// when the face alone is moved or scaled.
NodeHandle BuildSlot(Node& holder, int index) {
    Node& slot = CreateRect(holder, Centre(fmt::format("_cardGacha[{}]", index), SlotSize));
    CardGachaDef d;
    Node& body = CreateRect(slot, RectDef::Fill("Body"));
    d._body = body.Handle();
    // 250 high and raised by 25, the face fills the slot from 150 down to -100. The ribbon below
    // takes -104 to -148, inside the slot's lower edge at -150.
    Node& face = CreateRect(body, Centre("Face", {180, 250}, {0, 25}));
    d._face = face.Handle();
    Image& frame =
        CreateImage(face, {RectDef::Fill("_rarityIcon"), "cards/frame", Color::White(), 1.0f, true});
    frame.GetNode().AddComponent<Button>();
    // One node serves as both the button and the rarity picture. Hiding the picture would
    // therefore also take away the tap.
    d._unlock = frame.GetNode().Handle();
    d._rarityIcon = frame.GetNode().Handle();
    Image& icon = Art(face, Centre("_icon", {156, 156}, {0, 14}), "");
    icon.SetPreserveAspect(true);
    d._icon = icon.GetNode().Handle();
    Node& badge = Art(face, Centre("_newCardVisual", {110, 110}, {-62, 104}), "cards/new_badge",
                      Color::FromRgba8(170, 170, 170))
                      .GetNode();
    Words(badge, Centre("Text", {100, 50}, {0, 2}), "NEW", 34, Color::White());
    badge.SetActive(false);
    d._newCardVisual = badge.Handle();
    // Each rarity's glow: a halo and the card's back, covering the face until the card is turned.
    const std::array<NodeHandle*, RarityCount> spirits{&d._spiritCommon, &d._spiritRare, &d._spiritEpic,
                                                       &d._spiritLegendary};
    // The same index picks the handle in `spirits`, the Rarity for the node's name and the sprite
    // name. For r = 2 the sprites are "cards/glow_epic" and "cards/back_epic", and the handle
    // lands in _spiritEpic. All three orders have to agree.
    for (size_t r = 0; r < RarityCount; ++r) {
        Node& glow =
            CreateRect(face, RectDef::Fill(fmt::format("_spirit{}", ToString(static_cast<Rarity>(r)))));
        // The halo, 330 x 400, is larger than the face and shows 75 beyond it on every side. It is
        // created before the back, which then lies over its middle.
        Art(glow, Centre("Halo", {330, 400}), fmt::format("cards/glow_{}", RarityNames[r]));
        Art(glow, RectDef::Fill("Back"), fmt::format("cards/back_{}", RarityNames[r]));
        *spirits[r] = glow.Handle();
    }
    // Created after the face, on the body, so the glows that cover the face do not hide the level
    // from the tree's point of view: it is not among their siblings.
    Image& ribbon = Art(body, Centre("LevelRibbon", {170, 44}, {0, -126}), "cards/band");
    d._textLevel = Words(ribbon.GetNode(), RectDef::Fill("_textLevel"), "Level 1", 30);
    Node& sparkle = Art(body, Centre("_localTransitionPosition", {60, 60}), "cards/sparkle").GetNode();
    sparkle.SetActive(false);
    d._localTransitionPosition = sparkle.Handle();
    slot.AddComponent<CardGacha>(d);
    return slot.Handle();
}

// `exit` is the OK button and `otherExit` the veil itself; both are handed to GachaUI as ways to
// close the reveal.
struct Overlay {
    NodeHandle root, exit, otherExit;
    std::vector<NodeHandle> slots;
};

// Stacks the reveal around the middle of the screen: the ribbon from 670 to 490, the slots from
// 470 to -230, the hint around -420 and the OK button from -475 down.
Overlay BuildOverlay(Node& popups) {
    Overlay o;
    Node& root = Veiled(popups, "_rewardGacha");
    // A tap anywhere closes it; the keyboard's focus goes to its OK instead.
    root.AddComponent<Button>().SetFocusable(false);
    // The root is stored twice, as the node to show or hide and as the button that closes it.
    o.root = o.otherExit = root.Handle();
    Art(root, Centre("Rays", {1300, 1300}, {0, 140}), "battleui/rays", Color{1, 1, 1, 0.3f});
    // 1540 is a height above the bottom of the 1920 canvas; taking off 960 turns it into an offset
    // from the middle, 580.
    Image& ribbon = Art(root, Centre("Ribbon", {800, 180}, {0, 1540 - 960}), "battleui/ribbon", Gold);
    Words(ribbon.GetNode(), Centre("Title", {640, 130}, {0, 14}), "New cards!", 84, Ink);
    // Five slots across need 5 x 190 + 4 x 14 = 1006 of 1040, and two such rows 2 x 300 + 50 = 650
    // of 700.
    Node& holder = CreateRect(root, Centre("Slots", {1040, 700}, {0, 120}));
    // A single summon's card is shown large in the middle.
    holder.AddComponent<GridLayout>(GridLayoutDef{SlotSize, {14, 50}, 5, 0, 0, false, true, 1.9f});
    // Slots are appended in index order, so entry i of the vector is the node "_cardGacha[i]".
    // Their number comes from GachaUIDef, which keeps the layout and the screen's code in step.
    for (int i = 0; i < static_cast<int>(GachaUIDef::RevealSlotCount); ++i)
        o.slots.push_back(BuildSlot(holder, i));
    Words(root, Centre("Hint", {900, 60}, {0, -420}), "Tap to continue", 44, Color::FromRgba8(222, 228, 246));
    o.exit = CaptionButton(root, Centre("_exitGetRewardGacha", {520, 170}, {0, -560}), Green, "OK", 70);
    WithShortcut(root.GetScene(), o.exit, BackShortcut);
    return o;
}

// --- 5. the odds, total-boost and card-detail popups --------------------------------------------

Node& Dialog(Node& root, Vec2 size, const char* title, float titleY) {
    // Adds a titled panel to a veil and returns the panel, not the veil. Callers place their
    // widgets from the panel's middle but keep the veil's handle, because that is the node to show
    // and hide. The title's box leaves 60 free at each side.
    Image& panel = CreateImage(root, {Centre("Panel", size), "battleui/dialog", Color::White(), 1.0f, true});
    Words(panel.GetNode(), Centre("Title", {size.x - 120, 100}, {0, titleY}), title, 72, Ink);
    return panel.GetNode();
}

NodeHandle BuildOdds(Node& popups) {
    Node& root = Veiled(popups, "_summoningRateVisual");
    Node& panel = Dialog(root, {880, 900}, N_("Summon odds"), 350);
    SummoningRateVisualDef d;
    // Both arrows share a size and a height and differ in name, sprite and x. At 300 from the
    // middle they begin 245 out, clear of the level pill, which ends at 180.
    auto arrow = [&panel](const char* name, const char* sprite, float x) {
        return PictureButton(panel, Centre(name, {110, 120}, {x, 230}), sprite, Gold).Handle();
    };
    d._previousRate = arrow("_previousRate", "battleui/arrow_left", -300);
    d._nextRate = arrow("_nextRate", "battleui/arrow_right", 300);
    Image& pill = Art(panel, Centre("LevelPill", {360, 100}, {0, 230}), "battleui/pill");
    d._currentLevel = Words(pill.GetNode(), RectDef::Fill("_currentLevel"), "Level 1", 50, Gold);
    // One name for each rarity in the enumeration's order; the loop reads RarityCount entries, so
    // this list has to grow with it.
    const char* names[] = {"Common", "Rare", "Epic", "Legendary"};
    for (size_t r = 0; r < RarityCount; ++r) {
        // Rows start at 100 and step down by 105: 100, -5, -110 and -215. At 92 high they keep 13
        // between them.
        const float y = 100.0f - 105.0f * static_cast<float>(r);
        Art(panel, Centre(fmt::format("Row{}", r), {740, 92}, {0, y}), "cards/row");
        d._visualColorRare[r] =
            Art(panel, Centre(fmt::format("_visualColorRare[{}]", r), {72, 72}, {-300, y}),
                "cards/gem_swatch")
                .GetNode()
                .Handle();
        d._textColorRare[r] = Words(panel, Centre(fmt::format("_textColorRare[{}]", r), {340, 70}, {-70, y}),
                                    names[r], 48, Color::White(), TextAlign::Left);
        // Aligned to the right, so that percentages of different lengths end on the same edge.
        // "0.00%" only holds the place until SummoningRateVisual has a rate to show.
        d._textRating[r] = Words(panel, Centre(fmt::format("_textRating[{}]", r), {260, 70}, {220, y}),
                                 "0.00%", 48, Color::White(), TextAlign::Right);
    }
    d._exit = CaptionButton(panel, Centre("_exit", {440, 150}, {0, -330}), Blue, "Close", 60);
    WithShortcut(panel.GetScene(), d._exit, BackShortcut);
    // The component sits on the veil, whose handle is returned, so the caller can reach both
    // through one node.
    root.AddComponent<SummoningRateVisual>(d);
    return root.Handle();
}

// Unlike the odds and the card details, this popup gets no component of its own; GachaUI receives
// these handles and works it directly.
struct Boosts {
    NodeHandle root, text, close;
};

Boosts BuildBoosts(Node& popups) {
    Boosts b;
    Node& root = Veiled(popups, "_totalBoostsPlaceHolder");
    // Room for all fourteen statistics.
    Node& panel = Dialog(root, {900, 1400}, N_("Total boosts"), 600);
    Words(panel, Centre("Subtitle", {760, 50}, {0, 520}), "From all your cards together", 38, Brown);
    Art(panel, Centre("ListBack", {780, 900}, {0, 30}), "cards/list");
    // Inset in the list's backing by 30 at each side and 20 at top and bottom. Fourteen lines in
    // 860 leave about 61 for each at a font size of 42, and the top alignment keeps a shorter list
    // from floating in the middle.
    LabelDef list{Centre("_textTotalBoosts", {720, 860}, {0, 30}), "", 42, Ink, TextAlign::Left};
    list.verticalAlign = TextVerticalAlign::Top;
    b.text = CreateLabel(panel, list).GetNode().Handle();
    b.close =
        CaptionButton(panel, Centre("_closeTotalBoostsPopup", {440, 150}, {0, -570}), Blue, "Close", 60);
    WithShortcut(panel.GetScene(), b.close, BackShortcut);
    b.root = root.Handle();
    return b;
}

// Builds the card's details from top to bottom on a panel 1320 high: picture, name, rarity,
// description, level, pieces, effects and the upgrade button. UpdateCard goes on the veil once all
// the handles are set, and the veil's handle is returned.
NodeHandle BuildDetail(Node& popups) {
    Node& root = Veiled(popups, "_updateCardPopup");
    Image& panel =
        CreateImage(root, {Centre("Panel", {920, 1320}), "battleui/popup", Color::White(), 1.0f, true});
    Node& c = panel.GetNode();
    UpdateCardDef d;
    // The centre at {400, 600} and a half size of 60 put the button exactly into the panel's upper
    // right corner at {460, 660}. Its face is {120, 120} less {30, 44}, thus 90 x 76, which holds
    // the cross of 60.
    Pressable exit = DippingButton(c, Centre("_exit", {120, 120}, {400, 600}), Red, "battleui/button_square",
                                   "battleui/inner_square", {30, 44});
    Art(*exit.face, Centre("Cross", {60, 60}), "cards/cross");
    d._exit = exit.button;
    WithShortcut(c.GetScene(), d._exit, BackShortcut);
    d._rareVisual = Art(c, Centre("_rareVisual", {300, 400}, {0, 380}), "cards/frame").GetNode().Handle();
    Image& icon = Art(c, Centre("_icon", {250, 250}, {0, 380}), "");
    // The frame and the icon share a centre; the icon keeps its proportions inside a square of
    // 250, so art of another shape is not stretched.
    icon.SetPreserveAspect(true);
    d._icon = icon.GetNode().Handle();
    Node& ready = Art(c, Centre("_ableUpdateVisual", {84, 84}, {140, 560}), "cards/ready").GetNode();
    ready.SetActive(false);
    d._ableUpdateVisual = ready.Handle();
    d._textName = Words(c, Centre("_textName", {800, 90}, {0, 130}), "Card", 74, Ink);
    d._textRare = Words(c, Centre("_textRare", {600, 60}, {0, 64}), "Common", 46);
    // Wrapping is needed here, as the text is set per card and the box is limited to a width of
    // 780.
    LabelDef description{Centre("_textDescription", {780, 100}, {0, -10}), "", 38, Brown, TextAlign::Center};
    description.wrap = true;
    d._textDescription = CreateLabel(c, description).GetNode().Handle();
    d._textLevel = Words(c, Centre("_textLevel", {600, 70}, {0, -90}), "Level 1", 52, Ink);
    const Bar bar = ProgressBar(c, Centre("Pieces", {600, 60}, {0, -155}), "_sliderProgressPiece",
                                "_textProgressPiece", 38);
    d._sliderProgressPiece = bar.fill;
    d._textProgressPiece = bar.text;
    // Room for a main effect and three more.
    Art(c, Centre("EffectBack", {800, 250}, {0, -320}), "cards/list");
    // 230 high inside a backing of 250; four lines at a size of 42 have about 57 each.
    d._textDescriptionStatUpdate =
        Words(c, Centre("_textDescriptionStatUpdate", {760, 230}, {0, -320}), "", 42, Ink);
    Pressable upgrade = DippingButton(c, Centre("_upgradeCardBtn", {560, 170}, {0, -550}), Green,
                                      "battleui/button_popup", "battleui/inner_popup", {40, 56});
    Words(*upgrade.face, RectDef::Fill("Text"), "Upgrade", 66);
    d._upgradeCardBtn = upgrade.button;
    root.AddComponent<UpdateCard>(d);
    return root.Handle();
}

} // namespace

// --- 6. BuildGachaScreen ------------------------------------------------------------------------

GachaScreen BuildGachaScreen(Scene& scene, const GachaScreenDef& def) {
    GachaScreen out;
    // The cells are not built here: GachaUI gets the template's name in `_cardPrefab`, so the
    // template has to be registered under that same name before the screen can use it.
    scene.Templates().Register(GachaCardTemplate, BuildCell);
    Node* canvas = scene.Get(def.canvas);
    // An empty or stale handle leads to a canvas made here, so the screen has a parent in either
    // case.
    if (!canvas) canvas = &CreateCanvas(scene, "CanvasUI").GetNode();
    Node& screen =
        CreateImage(*canvas, {RectDef::Fill("GachaUI"), "ui/page_backdrop", Color::White(), 1.0f, true})
            .GetNode();
    const Page page = BuildPage(screen);

    // Over the header and the bar: while a reveal or a popup shows, nothing else can be tapped.
    Node& popups =
        CreateCanvas(scene, "GachaPopups", CanvasMode::ScreenSpace, def.popupSortingOrder, &screen).GetNode();
    // The popups canvas was given the screen as its parent, so switching off the screen also takes
    // any open popup with it, although it sorts separately from the page.
    const Overlay overlay = BuildOverlay(popups);
    const NodeHandle odds = BuildOdds(popups);
    const Boosts boosts = BuildBoosts(popups);
    const NodeHandle detail = BuildDetail(popups);

    // Gathers what the builders returned. The odds and detail popups arrive as a single handle
    // each because they carry their own components, while the overlay and the boosts come in parts
    // that GachaUI handles itself.
    GachaUIDef d;
    d._rewardGacha = overlay.root;
    d._cardGacha = overlay.slots;
    d._cardPrefab = GachaCardTemplate;
    d._contentCardHolder = page.content;
    d._textProcessSummon = page.progressText;
    d._textLevelSummon = page.levelText;
    d._sliderProcessSummon = page.progressFill;
    d._gachaOneTime = page.one;
    d._gachaTenTime = page.ten;
    d._textPriceOneTime = page.priceOne;
    d._textPriceTenTime = page.priceTen;
    d._exitGetRewardGacha = overlay.exit;
    d._otherExitGetRewardGacha = overlay.otherExit;
    d._summoningRateVisual = odds;
    d._openSummoningRateVisual = page.openOdds;
    d._updateCardPopup = detail;
    d._totalBoostsPlaceHolder = boosts.root;
    d._textTotalBoosts = boosts.text;
    d._openTotalBoostsPopup = page.openBoosts;
    d._closeTotalBoostsPopup = boosts.close;
    // Comes after the last assignment to `d`, and before the screen is switched off, so that the
    // component is added to a finished tree.
    screen.AddComponent<GachaUI>(d);
    screen.SetActive(false);

    // The caller receives the popups' roots besides the screen, as they lie on another canvas and
    // start hidden on their own account.
    out.GachaUI = screen.Handle();
    out.RewardGacha = overlay.root;
    out.SummoningRateVisual = odds;
    out.UpdateCard = detail;
    out.TotalBoosts = boosts.root;
    return out;
}

} // namespace lb
