#pragma once
// The screen the navigation bar shows as selected.

#include <cstdint>

namespace lb {

enum class CurrentUI : int32_t {
    Battle = 0,
    Upgrade = 1,
    Gacha = 2,
    Shop = 3,
    Dungeon = 4,
    Transition = 5, // never assigned; every tab refuses to open while it is selected
};

} // namespace lb
