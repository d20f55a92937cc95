#pragma once
// The bottom bar's tabs, one row each, in the order of CurrentUI. The bar, the menu layout, the screen
// references and the scene assembly all read this table; a tab is added here and nowhere else but its
// CurrentUI value and its screen.

#include "screens/CurrentUI.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace lb {

/// How far the tutorial has come, as the bar reads it; each stage offers more tabs.
enum class TabStage : uint8_t {
    NewPlayer,       // until the first battle has its first unit
    FirstUnitSent,   // until the reward is collected and the first upgrade bought
    RewardCollected, // until the first summon
    TutorialDone,
};
inline constexpr size_t TabStageCount = 4;

/// One tab. Its nodes are named `stem` + "Btn", "Highlight", "Hidden" and "Icon"; its screen's node and
/// class are named `screen`. `allowed` and `shown` hold a letter a TabStage: 'Y' opens the tab's presses
/// (shows its icon), 'N' closes them (hides it), 'K' keeps them as they were.
struct TabRow {
    CurrentUI tab;
    const char* screen;
    const char* stem;
    const char* icon;    // sprite of the glyph on the tab, and the emblem of a placeholder page
    const char* caption; // what the player reads under the glyph
    const char* allowed;
    const char* shown;
};

// The battle tab closes after the first battle so that the hand's way to the upgrade tab is the only
// one; the dungeon tab is never closed by a stage, only opened at the end.
inline constexpr TabRow Tabs[] = {
    // tab               screen       stem         icon          caption    allowed shown
    {CurrentUI::Battle, "BattleUI", "_battleUI", "TabBattle", "Battle", "YNYY", "KKKK"},
    {CurrentUI::Upgrade, "UpgradeUI", "_upgrade", "TabUpgrade", "Upgrade", "NYYY", "NYYY"},
    {CurrentUI::Gacha, "GachaUI", "_gacha", "TabCards", "Cards", "NNYY", "NNYY"},
    {CurrentUI::Shop, "ShopUI", "_shop", "TabShop", "Shop", "NNNY", "NNNY"},
    {CurrentUI::Dungeon, "DungeonUI", "_dungeon", "TabDungeon", "Dungeon", "KKKY", "NNNY"},
};

inline constexpr size_t TabCount = std::size(Tabs);

/// The place of `tab` in the table and in arrays kept by tab.
constexpr size_t TabIndex(CurrentUI tab) {
    return static_cast<size_t>(tab);
}
/// False for Transition and anything past the table.
constexpr bool IsTab(CurrentUI tab) {
    return TabIndex(tab) < TabCount;
}

/// The row of `tab`; Transition has none (callers check `IsTab` first).
constexpr const TabRow& TabOf(CurrentUI tab) {
    return Tabs[TabIndex(tab)];
}
static_assert(static_cast<size_t>(CurrentUI::Transition) == TabCount, "every tab has a row");
static_assert(
    [] {
        auto rules = [](const char* letters) {
            size_t n = 0;
            for (; letters[n]; ++n)
                if (letters[n] != 'Y' && letters[n] != 'N' && letters[n] != 'K') return false;
            return n == TabStageCount;
        };
        for (size_t i = 0; i < TabCount; ++i)
            if (static_cast<size_t>(Tabs[i].tab) != i || !rules(Tabs[i].allowed) || !rules(Tabs[i].shown))
                return false;
        return true;
    }(),
    "rows in the order of CurrentUI, with a rule letter a stage");

} // namespace lb
