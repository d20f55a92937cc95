#pragma once
// The screen the navigation bar shows as selected: one value a row of the tab table (screens/Tabs.h).

#include <cstdint>

namespace lb {

enum class CurrentUI : int32_t {
    Battle = 0,
    Upgrade = 1,
    Gacha = 2,
    Shop = 3,
    Dungeon = 4,
    Transition, // never assigned; every tab refuses to open while it is selected
};

} // namespace lb
