#pragma once
// What the battle driver asks of the dungeon screen (a later folder).

namespace lb {

class IDungeonScreen {
public:
    virtual ~IDungeonScreen() = default;
    virtual void DoneGame(bool victory) = 0;
};

} // namespace lb
