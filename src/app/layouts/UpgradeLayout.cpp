// The upgrade screen's layout, in sections:
//   1. palette and the card helpers
//   2. the tab buttons
//   3. the upgrades tab: food and castle cards, unit slots
//   4. the evolution tab: ages, reward, evolve and travel
//   5. the age overlay and the travel cover
//   6. BuildUpgradeScreen
#include "app/layouts/UpgradeLayout.h"
#include "platform/files/Catalogue.h"

#include "app/layouts/LayoutKit.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "screens/CharacterUnlock.h"
#include "screens/UpgradeUI.h"

#include <fmt/format.h>

namespace lb {
namespace {

using namespace layout;

// --- 1. palette and the card helpers ------------------------------------------------------------

const Color Slate = Color::FromRgba8(92, 104, 150);
const Color Mist = Color::FromRgba8(196, 204, 232);
// The selected tab: gold deep enough for a cream caption.
const Color Amber = Color::FromRgba8(184, 104, 12);
// The "ready" and "reached" pills' green, dimmed so that their cream words read.
const Color ReadyTint = Color::FromRgba8(150, 150, 150);
// An alpha of 190 out of 255 covers about three quarters, so what lies below a veil still shows
// faintly.
const Color Veil = Color::FromRgba8(10, 12, 30, 190);
// The anchor at the middle of the parent's upper edge. Positions given with it count downwards
// from there, which is why their y values are negative or zero.
const Vec2 Top{0.5f, 1.0f};
// The page between the header (210) and the navigation bar (260).
constexpr float TabsY = -300.0f;
// The tabs are 124 high around -300 and so end at -362; the pages begin 18 below that. Cards,
// ribbon, slots and the evolution panel take their heights from this value, so changing it moves
// them together.
constexpr float PageTop = -380.0f;

Label& Wrapped(Node& parent, RectDef rect, std::string text, float size, Color color) {
    Label& label = Text(parent, std::move(rect), std::move(text), size, color);
    label.SetWrap(true);
    return label;
}

// Keeps the picture's proportions, so a sprite that is not square fits into the rect undistorted.
// The sprite may be left empty for icons whose handle goes to UpgradeUI.
Image& Icon(Node& parent, RectDef rect, std::string sprite = "") {
    Image& image = Picture(parent, std::move(rect), std::move(sprite));
    image.SetPreserveAspect(true);
    return image;
}

/// A price button: a dip button whose face holds a caption over the price label `priceName`.
struct PriceButton {
    NodeHandle button, price;
};
PriceButton MakePriceButton(Node& parent, RectDef rect, const char* caption, std::string priceName, Tint tint,
                            float captionSize = 40.0f, float priceSize = 54.0f) {
    // Copied before `rect` is moved into MakeDipButton, because the face and both texts are still
    // sized from it.
    const Vec2 size = rect.size;
    DipButton b = MakeDipButton(parent, std::move(rect), "battleui/button_popup", "battleui/inner_popup",
                                {size.x - 40, size.y - 56}, tint);
    // Caption and price share the face's height. For a button 170 high, h is 114: the caption is
    // about 46 high and centred 30 above the middle, the price about 63 high and centred 21 below
    // it. Both scale with the button, but the font sizes do not, so a lower button needs smaller
    // ones, as the slots pass.
    const float h = size.y - 56;
    Text(*b.face, Centre("Caption", {size.x - 60, h * 0.4f}, {0, h * 0.26f}), caption, captionSize);
    Label& price = Text(*b.face, Centre(std::move(priceName), {size.x - 60, h * 0.55f}, {0, -h * 0.18f}),
                        "<sprite name=\"Coin\">0", priceSize);
    return {b.node->Handle(), price.GetNode().Handle()};
}

// --- 2. the tab buttons -------------------------------------------------------------------------

struct TabButton {
    NodeHandle button, active, notice;
};

// Builds one tab button with its selected look and its notice dot. `field`, `active` and `notice`
// become node names, while the returned handles are sorted into the definition and the result by
// BuildUpgradeScreen.
TabButton BuildTab(Node& page, const char* field, const char* active, const char* caption, float x,
                   const char* notice) {
    Image& base = Picture(page, At(field, Top, {470, 124}, {x, TabsY}), "upgrade/tab", Slate, true);
    Node& button = base.GetNode();
    button.AddComponent<Button>();
    // Lies over the whole Slate base but under the captions, which are made after it. Switching
    // this one node therefore changes the tab's colour and leaves the words readable. It is left
    // active on both tabs here.
    Image& selected = Picture(button, RectDef::Fill(active), "upgrade/tab", Amber);
    // The same words 4 lower in translucent black make the shadow. A caption changed at run time
    // would have to be set on both labels.
    Text(button, Centre("CaptionShadow", {440, 90}, {0, 2}), caption, 52, Color{0, 0, 0, 0.35f});
    Text(button, Centre("Caption", {440, 90}, {0, 6}), caption, 52, Cream);
    Node& dot = Picture(button, At(notice, {1, 1}, {62, 62}, {-18, -14}), "ui/notice_dot").GetNode();
    dot.SetActive(false);
    return {button.Handle(), selected.GetNode().Handle(), dot.Handle()};
}

// --- 3. the upgrades tab ------------------------------------------------------------------------

struct StatCard {
    NodeHandle value;
    PriceButton upgrade;
};

// Builds one of the two large cards: title, icon on a halo, current value, hint and price button.
// Its centre is 310 below PageTop, half its height of 620, so its upper edge lies on PageTop. At x
// = -255 and 255 the 500 wide cards leave 10 between them. The value and price start at 0 and are
// reached through the returned handles.
StatCard BuildStatCard(Node& page, const char* name, float x, const char* title, const char* icon,
                       const char* valueName, const char* buttonName, const char* priceName,
                       const char* hint) {
    Node& card = Picture(page, At(name, Top, {500, 620}, {x, PageTop - 310}), "upgrade/card").GetNode();
    Text(card, At("Title", Top, {460, 80}, {0, -62}), title, 50, Gold);
    Picture(card, At("Halo", Top, {200, 200}, {0, -200}), "upgrade/halo");
    Icon(card, At("Icon", Top, {150, 150}, {0, -200}), icon);
    StatCard s;
    s.value = Text(card, At(valueName, Top, {460, 80}, {0, -330}), "0", 64, Cream).GetNode().Handle();
    Text(card, At("Hint", Top, {460, 50}, {0, -385}), hint, 34, Mist);
    s.upgrade = MakePriceButton(card, At(buttonName, {0.5f, 0.0f}, {420, 170}, {0, 100}), N_("Upgrade"),
                                priceName, Green);
    return s;
}

// The first slot has nothing to buy, so its `button` and `price` keep their default handles.
struct Slot {
    NodeHandle root, name, icon, button, price;
};

// Builds one unit slot with its CharacterUnlock. `index` must be 0, 1 or 2, as it picks the names
// from tables of three.
Slot BuildSlot(Node& page, int index) {
    static const char* names[] = {"_textNameCharacterOne", "_textNameCharacterTwo",
                                  "_textNameCharacterThree"};
    static const char* icons[] = {"_iconCharacterOne", "_iconCharacterTwo", "_iconCharacterThree"};
    // The blanks for the first slot keep the tables in step with `index`; they are not read,
    // because the locked part is built for the later slots only.
    static const char* buttons[] = {"", "_unlockCharacterTwo", "_unlockCharacterThree"};
    static const char* prices[] = {"", "_textCoinUnlockCharacterTwo", "_textCoinUnlockCharacterThree"};
    const auto i = static_cast<size_t>(index);
    Slot s;
    // Slots are 330 wide and 350 apart, at x = -350, 0 and 350, which leaves 20 between them.
    // Names count from 0 and the visible caption from 1, so "_characterUnlocks[0]" reads "Slot 1".
    Node& card = Picture(page,
                         At(fmt::format("_characterUnlocks[{}]", index), Top, {330, 540},
                            {-350.0f + 350.0f * static_cast<float>(index), PageTop - 1000}),
                         "upgrade/slot")
                     .GetNode();
    Text(card, At("Slot", Top, {300, 56}, {0, -48}), TrFormat("Slot {}", index + 1), 38, Gold);
    Node& frame = Picture(card, At("Frame", Top, {240, 240}, {0, -200}), "upgrade/frame").GetNode();
    s.icon = Icon(frame, Centre(icons[i], {200, 200})).GetNode().Handle();
    s.name = Text(card, At(names[i], Top, {320, 44}, {0, -346}), "", 34, Cream).GetNode().Handle();

    // Unlocked: the slot fights; locked: a veil and the price to open it.
    Node& open = CreateRect(card, At("_unlockCharacterPlaceHolder", {0.5f, 0.0f}, {280, 110}, {0, 82}));
    Picture(open, RectDef::Fill("Badge"), "upgrade/ready", ReadyTint);
    Text(open, Centre("Text", {240, 70}, {14, 4}), "Ready", 44, Cream);
    CharacterUnlockDef unlock;
    unlock._unlockCharacterPlaceHolder = open.Handle();
    if (index > 0) {
        // Fills the card, so positions inside it are the card's own. Both this group and the ready
        // badge are left active, and CharacterUnlock gets the handles of both.
        Node& locked = CreateRect(card, RectDef::Fill("_unlockBtn"));
        // Same sprite, size and place as "Frame", so the veil covers the unit's icon exactly. Move
        // or resize the two together.
        Node& veil = Picture(locked, At("Veil", Top, {240, 240}, {0, -200}), "upgrade/frame", Veil).GetNode();
        Icon(veil, Centre("Lock", {110, 110}), "Lock");
        const PriceButton b = MakePriceButton(locked, At(buttons[i], {0.5f, 0.0f}, {290, 150}, {0, 92}),
                                              N_("Unlock"), prices[i], Green, 34.0f, 46.0f);
        s.button = b.button;
        s.price = b.price;
        // For CharacterUnlock `_unlockBtn` is the whole locked group with its veil, not the button
        // that is pressed. That button is returned in the slot and reaches UpgradeUI as
        // `_unlockCharacterTwo` or `_unlockCharacterThree`.
        unlock._unlockBtn = locked.Handle();
    }
    card.AddComponent<CharacterUnlock>(unlock);
    s.root = card.Handle();
    return s;
}

// --- 4. the evolution tab -----------------------------------------------------------------------

struct AgeCard {
    NodeHandle root, icon, text;
};

// Builds one age card with an empty icon and name, to be set through the returned handles. The
// root is returned as well, because the next age's card is hidden as a whole at the last age.
AgeCard BuildAgeCard(Node& panel, const char* name, float x, const char* caption, const char* iconName,
                     const char* textName) {
    Node& card = Picture(panel, At(name, Top, {400, 470}, {x, -420}), "upgrade/age_card").GetNode();
    Text(card, At("Caption", Top, {360, 60}, {0, -50}), caption, 40, Mist);
    Picture(card, At("Halo", Top, {300, 300}, {0, -225}), "upgrade/halo");
    AgeCard a;
    a.icon = Icon(card, At(iconName, Top, {230, 230}, {0, -225})).GetNode().Handle();
    a.text = Text(card, At(textName, Top, {390, 70}, {0, -405}), "", 40, Gold).GetNode().Handle();
    a.root = card.Handle();
    return a;
}

// Creates the upgrades page and writes the handles of its parts into `d`; the page's own handle is
// the return value, which the caller stores.
NodeHandle BuildUpgradesTab(Node& screen, UpgradeUIDef& d) {
    Node& upgradesPage = CreateRect(screen, RectDef::Fill("_tabUpgradesPlaceholder"));
    const StatCard food =
        BuildStatCard(upgradesPage, "FoodRate", -255, N_("Food Rate"), "Meat", "_textCurrentRateFood",
                      "_upgradeRateFood", "_textCoinUpgradeFood", N_("food per second"));
    const StatCard castle = BuildStatCard(upgradesPage, "CastleHealth", 255, N_("Castle Health"), "Castle",
                                          "_textCurrentCastleHealth", "_upgradeHealthCastle",
                                          "_textCoinUpgradeCastle", N_("health of your castle"));
    d._textCurrentRateFood = food.value;
    d._upgradeRateFood = food.upgrade.button;
    d._textCoinUpgradeFood = food.upgrade.price;
    d._textCurrentCastleHealth = castle.value;
    d._upgradeHealthCastle = castle.upgrade.button;
    d._textCoinUpgradeCastle = castle.upgrade.price;
    Image& unitsRibbon = Picture(upgradesPage, At("UnitsRibbon", Top, {620, 120}, {0, PageTop - 690}),
                                 "battleui/ribbon", Gold);
    Text(unitsRibbon.GetNode(), Centre("Title", {460, 90}, {0, 10}), "Units", 60, Ink);
    // A braced list is evaluated from left to right, so the slots are created in the order of
    // their index.
    const Slot slots[] = {BuildSlot(upgradesPage, 0), BuildSlot(upgradesPage, 1), BuildSlot(upgradesPage, 2)};
    // These are the cards that carry CharacterUnlock. The loop below the array relies on slot i
    // standing at place i, as do the single fields that follow.
    for (size_t i = 0; i < 3; ++i)
        d._characterUnlocks[i] = slots[i].root;
    d._textNameCharacterOne = slots[0].name;
    d._textNameCharacterTwo = slots[1].name;
    d._textNameCharacterThree = slots[2].name;
    d._iconCharacterOne = slots[0].icon;
    d._iconCharacterTwo = slots[1].icon;
    d._iconCharacterThree = slots[2].icon;
    d._unlockCharacterTwo = slots[1].button;
    d._unlockCharacterThree = slots[2].button;
    d._textCoinUnlockCharacterTwo = slots[1].price;
    d._textCoinUnlockCharacterThree = slots[2].price;

    return upgradesPage.Handle();
}

// Creates the evolution page the same way. The panel holds what is common to all states, the
// current age and the button for all ages, and two groups that replace each other:
// `_evolveInEvolution` and `_travelInEvolution`.
NodeHandle BuildEvolutionTab(Node& screen, UpgradeUIDef& d) {
    Node& evolutionPage = CreateRect(screen, RectDef::Fill("_tabEvolutionPlaceholder"));
    Node& panel =
        Picture(evolutionPage, At("Panel", Top, {1000, 1240}, {0, PageTop - 620}), "upgrade/panel").GetNode();
    Text(panel, At("Title", Top, {900, 90}, {0, -80}), N_("Evolution"), 70, Gold);
    Text(panel, At("Subtitle", Top, {900, 60}, {0, -150}), "New units, a new castle and stronger enemies", 36,
         Mist);
    const AgeCard current =
        BuildAgeCard(panel, "CurrentAge", -255, "Current age", "_currentAgeIcon", "_currentAgeText");
    const AgeCard next = BuildAgeCard(panel, "NextAge", 255, "Next age", "_nextAgeIcon", "_nextAgeText");
    Node& arrow = Picture(panel, At("Arrow", Top, {120, 110}, {0, -420}), "upgrade/arrow").GetNode();
    d._currentAgeIcon = current.icon;
    d._currentAgeText = current.text;
    d._nextAgeIcon = next.icon;
    d._nextAgeText = next.text;

    // The group fills the panel, so its children use the panel's coordinates and can still be
    // hidden with one switch.
    Node& evolve = CreateRect(panel, RectDef::Fill("_evolveInEvolution"));
    Node& reward = Picture(evolve, At("Reward", Top, {560, 100}, {0, -710}), "battleui/pill").GetNode();
    // The figure is only shown: without this line players looked for the stars they had been paid.
    Text(evolve, At("RewardNote", Top, {900, 50}, {0, -790}),
         "Stars show the next age's rank; they are not paid out", 30, Mist);
    Text(reward, At("Caption", {0, 0.5f}, {240, 80}, {150, 2}), "Reward", 42, Mist);
    Icon(reward, At("Star", {0.5f, 0.5f}, {74, 74}, {40, 4}), "battleui/star");
    d._rewardUpgradeEvolve = Text(reward, At("_rewardUpgradeEvolve", {1, 0.5f}, {180, 80}, {-110, 2}), "0",
                                  52, Gold, TextAlign::Left)
                                 .GetNode()
                                 .Handle();
    const PriceButton evolveBtn =
        MakePriceButton(evolve, At("_evolveBtn", Top, {600, 200}, {0, -920}), N_("EVOLVE"),
                        "_amountCoinNeedToUpgradeEvolve", Orange, 50.0f, 54.0f);
    d._evolveBtn = evolveBtn.button;
    d._amountCoinNeedToUpgradeEvolve = evolveBtn.price;
    d._evolveInEvolution = evolve.Handle();
    // What disappears at the last age: the next age's card, the arrow and the evolve group. The
    // first two lie outside the group and have to be listed on their own.
    d._hideInMaxEvolve = {next.root, arrow.Handle(), evolve.Handle()};

    // At the last age the evolve group gives way to the travel: the next timeline's first age on the
    // right, or, on the content's last timeline, the end of the road.
    Node& travel = CreateRect(panel, RectDef::Fill("_travelInEvolution"));
    // The offer reuses places that the evolve state has given up: its card has the size and
    // position of the next age's card, and TRAVEL those of the evolve button. The two states are
    // therefore not meant to be shown together.
    Node& offer = CreateRect(travel, RectDef::Fill("_travelOffer"));
    Node& portal =
        Picture(offer, At("NextTimeline", Top, {400, 470}, {255, -420}), "upgrade/age_card").GetNode();
    Text(portal, At("Caption", Top, {360, 60}, {0, -50}), "Next timeline", 40, Mist);
    Picture(portal, At("Halo", Top, {300, 300}, {0, -225}), "upgrade/halo");
    d._nextTimelineAgeIcon =
        Icon(portal, At("_nextTimelineAgeIcon", Top, {230, 230}, {0, -225})).GetNode().Handle();
    Icon(portal, At("Portal", Top, {110, 110}, {120, -300}), "Portal");
    d._nextTimelineAgeText =
        Text(portal, At("_nextTimelineAgeText", Top, {390, 70}, {0, -405}), "", 40, Gold).GetNode().Handle();
    Wrapped(offer, At("Note", Top, {860, 110}, {0, -745}),
            N_("The last age of this timeline. Travel on: your progress starts again, stronger."), 36, Mist);
    Node& travelBtn =
        *WideButton(offer, At("_travelToNextTimelineBtn", Top, {600, 200}, {0, -920}), Violet, "TRAVEL", 64)
             .node;
    // Takes the same place on the right as the offer, so one of the two has to be hidden while the
    // other shows. The offer starts active and this group hidden, inside a travel group that is
    // hidden itself.
    Node& end = CreateRect(travel, RectDef::Fill("_endOfTimelines"));
    Node& crown = Picture(end, At("Summit", Top, {400, 470}, {255, -420}), "upgrade/age_card").GetNode();
    Text(crown, At("Caption", Top, {360, 60}, {0, -50}), "Every age", 40, Mist);
    Picture(crown, At("Halo", Top, {300, 300}, {0, -225}), "upgrade/halo");
    Icon(crown, At("Star", Top, {200, 200}, {0, -225}), "battleui/star");
    Text(crown, At("Text", Top, {390, 70}, {0, -405}), "Conquered", 40, Gold);
    Wrapped(end, At("Note", Top, {860, 160}, {0, -760}),
            "The last age of the last timeline. There is no age beyond this one: every battle here is yours "
            "to win again.",
            36, Mist);
    end.SetActive(false);
    d._travelInEvolution = travel.Handle();
    d._travelOffer = offer.Handle();
    d._endOfTimelines = end.Handle();
    d._travelToNextTimelineBtn = travelBtn.Handle();
    travel.SetActive(false);

    // A child of the panel and not of either group, so it stays when evolving gives way to
    // travelling. Its upper edge at -1065 clears the large buttons, which end at -1020.
    Node& open = PictureButton(panel, At("_openAgeTimeline", Top, {440, 110}, {0, -1120}),
                               "battleui/pill_button", Blue.outer);
    Text(open, Centre("Text", {400, 80}, {0, 4}), "View all ages", 44);
    d._openAgeTimeline = open.Handle();

    return evolutionPage.Handle();
}

// --- 5. the age overlay and the travel cover ---------------------------------------------------

void BuildOverlay(Node& screen, UpgradeUIDef& d) {
    // Builds the overlay that shows the ages as a horizontal strip, with a progress bar and Close
    // below it. The handles for age i go to place i of the arrays in `d`, UpgradeUI::AgeCount of
    // each kind.
    Node& overlay = PopupDimmer(screen, "_detailAgePlaceholder");
    Node& sheet =
        Picture(overlay, Centre("Panel", {1000, 1240}, {0, 10}), "battleui/popup", Color::White(), true)
            .GetNode();
    Node& ribbon = Picture(sheet, At("Ribbon", Top, {780, 170}, {0, 0}), "battleui/ribbon", Gold).GetNode();
    Text(ribbon, Centre("Title", {620, 120}, {0, 12}), "Ages", 84, Ink);
    Text(sheet, At("Subtitle", Top, {900, 60}, {0, -150}), "Evolve to unlock the next age", 40, Brown);
    // Slot is the distance from one age to the next and View the visible width. Inside this
    // function the name hides the struct Slot used for the unit cards.
    constexpr float Slot = 843.3334f, View = 900.0f;
    ScrollViewDef strip;
    strip.viewport = {At("_scrollViewAge", Top, {View, 700}, {0, -560}), "", Color::Clear(), 1.0f, true};
    // The extra View - Slot, about 56.67, is split between both ends of the strip. Content less
    // View is then Slot * (AgeCount - 1), so scrolling by one Slot moves on by exactly one age and
    // the last age can still be centred.
    strip.contentSize = {Slot * UpgradeUI::AgeCount + (View - Slot), 700};
    strip.horizontal = true;
    strip.vertical = false;
    ScrollView& scroll = CreateScrollView(sheet, strip);
    Node& content = *scroll.Content();
    for (int i = 0; i < UpgradeUI::AgeCount; ++i) {
        const auto k = static_cast<size_t>(i);
        // The centre of age 0 is 28.33 + 421.67 = 450, the middle of the 900 wide view when not
        // scrolled; age 1 follows at 1293.33. Cards are 780 wide, so with one centred its
        // neighbour begins about 3 outside the view.
        Node& age = Picture(content,
                            {fmt::format("Age{}", i),
                             {0, 0.5f},
                             {0, 0.5f},
                             {0.5f, 0.5f},
                             {780, 660},
                             {(View - Slot) * 0.5f + Slot * (static_cast<float>(i) + 0.5f), 0}},
                            "upgrade/strip_card")
                        .GetNode();
        Text(age, At("Number", Top, {700, 60}, {0, -56}), TrFormat("Age {}", i + 1), 40, Mist);
        Picture(age, At("Halo", Top, {300, 300}, {0, -230}), "upgrade/halo");
        d._iconAgeInTimeline[k] =
            Icon(age, At(fmt::format("_iconAgeInTimeline[{}]", i), Top, {240, 240}, {0, -230}))
                .GetNode()
                .Handle();
        d._textNameAgeInTimeline[k] =
            Text(age, At(fmt::format("_textNameAgeInTimeline[{}]", i), Top, {700, 70}, {0, -420}), "", 56,
                 Gold)
                .GetNode()
                .Handle();
        d._textDescriptionAgeInTimeline[k] =
            Wrapped(age, At(fmt::format("_textDescriptionAgeInTimeline[{}]", i), Top, {680, 150}, {0, -540}),
                    "", 36, Cream)
                .GetNode()
                .Handle();
        // The pill starts shown and the "Still ahead" cover starts hidden. UpgradeUI receives both
        // handles for each age.
        Node& reached =
            Picture(age, At(fmt::format("_openActiveAgePlaceholder[{}]", i), {1, 1}, {250, 90}, {-130, -44}),
                    "upgrade/ready", ReadyTint)
                .GetNode();
        Text(reached, Centre("Text", {170, 60}, {24, 3}), "Reached", 34, Cream);
        // Made after the age's other parts so that it lies over them, 10 inside the card's edge.
        Node& ahead = Picture(age, RectDef::Fill(fmt::format("_closeAgePlaceholder[{}]", i), 10),
                              "upgrade/strip_card", Veil)
                          .GetNode();
        // Between the icon and the age's name, which shows through the veil.
        Icon(ahead, Centre("Lock", {130, 130}, {0, 150}), "Lock");
        Text(ahead, Centre("Text", {600, 60}, {0, 10}), "Still ahead", 44, Mist);
        ahead.SetActive(false);
        d._openActiveAgePlaceholder[k] = reached.Handle();
        d._closeAgePlaceholder[k] = ahead.Handle();
    }
    d._scrollViewAge = scroll.GetNode().Handle();
    Node& track =
        Picture(sheet, At("ProgressAge", Top, {880, 44}, {0, -960}), "upgrade/progress_track").GetNode();
    // Named a slider, but it is an image whose fill amount shows the progress. The starting amount
    // comes from UpgradeUI's own constant, so layout and screen share one value.
    Image& fill = Picture(track, RectDef::Fill("_sliderProgressAge"), "upgrade/progress_fill");
    fill.SetFillAmount(UpgradeUI::ProgressPoint);
    d._sliderProgressAge = fill.GetNode().Handle();
    d._exitDetailAge =
        WideButton(sheet, At("_exitDetailAge", {0.5f, 0.0f}, {460, 170}, {0, 130}), Blue, "Close", 60)
            .node->Handle();
    // Binds the back shortcut to Close. The handle has to be stored by the line above first.
    WithShortcut(sheet.GetScene(), d._exitDetailAge, BackShortcut);
    // Over everything of the overlay while an evolve plays.
    Node& blocker = Dimmer(overlay, "_disableInteractScrollViewDetailAge", Color::Clear());
    blocker.SetActive(false);
    d._detailAgePlaceholder = overlay.Handle();
    d._disableInteractScrollViewDetailAge = blocker.Handle();
    overlay.SetActive(false);
}

// Builds the nearly opaque cover for the journey to the next timeline. Rays and portal share the
// centre (0, 120), so they have to be moved together; the text stands below the portal, whose rect
// ends at -70.
void BuildTravelCover(Node& screen, UpgradeUIDef& d) {
    Node& cover = Dimmer(screen, "_travelToNextTimelinePlaceholder", Color::FromRgba8(6, 8, 22, 235));
    Picture(cover, Centre("Rays", {1000, 1000}, {0, 120}), "battleui/rays", Color{0.6f, 0.5f, 1.0f, 0.5f});
    d._iconTravelToNextTimeline =
        Icon(cover, Centre("_iconTravelToNextTimeline", {380, 380}, {0, 120}), "Portal").GetNode().Handle();
    d._textTravelToNextTimeline = Text(cover, Centre("_textTravelToNextTimeline", {900, 100}, {0, -220}),
                                       "To the next timeline!", 64, Gold)
                                      .GetNode()
                                      .Handle();
    d._travelToNextTimelinePlaceholder = cover.Handle();
    cover.SetActive(false);
}

} // namespace

// --- 6. BuildUpgradeScreen ----------------------------------------------------------------------

UpgradeScreen BuildUpgradeScreen(Scene& scene, const UpgradeScreenDef& def) {
    Node* canvas = scene.Get(def.canvas);
    // A canvas handle that does not resolve is no error: the screen then gets a canvas of its own.
    if (!canvas) canvas = &CreateCanvas(scene, "CanvasUI").GetNode();
    Node& screen =
        Picture(*canvas, RectDef::Fill("UpgradeUI"), "ui/page_backdrop", Color::White(), true).GetNode();
    UpgradeUIDef d;
    // A price the player cannot pay: pale enough to read on the grey face of a button that is not ready.
    d._notEnoughCoinTextColor = Color::FromRgba8(255, 170, 160);
    UpgradeScreen out;
    // The dots' handles go into the result and not into `d`, so UpgradeUI does not receive them
    // from here; whoever calls this function does.
    const TabButton upgrades =
        BuildTab(screen, "_tabUpgrades", "_btnTabUpgradesActive", N_("Upgrades"), -245, "NoticeIcons[1]");
    const TabButton evolution =
        BuildTab(screen, "_tabEvolution", "_btnEvolutionActive", N_("Evolution"), 245, "NoticeIcons[2]");
    d._tabUpgrades = upgrades.button;
    d._btnTabUpgradesActive = upgrades.active;
    d._tabEvolution = evolution.button;
    d._btnEvolutionActive = evolution.active;
    out.NoticeUpgrades = upgrades.notice;
    out.NoticeEvolution = evolution.notice;
    // The order of these calls is the order of the layers: both pages, then the age overlay, then
    // the travel cover over all of them. Both pages fill the screen and are left active here.
    d._tabUpgradesPlaceholder = BuildUpgradesTab(screen, d);
    d._tabEvolutionPlaceholder = BuildEvolutionTab(screen, d);
    BuildOverlay(screen, d);
    BuildTravelCover(screen, d);
    d.RateGame = def.rateGame;
    // The definition is moved away, so each handle and RateGame must be set before this line and
    // `d` must not be read after it.
    screen.AddComponent<UpgradeUI>(std::move(d));
    screen.SetActive(false);
    out.UpgradeUI = screen.Handle();
    return out;
}

} // namespace lb
