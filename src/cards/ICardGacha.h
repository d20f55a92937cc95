#pragma once
// One reveal slot of the summon overlay, as the console's reveal test drives it. The slot component
// implements it; the console looks for every active one in the scene and plays them in turn.

#include "config/CardTypes.h"

#include <string>

namespace lb {

class ICardGacha {
public:
    virtual ~ICardGacha() = default;
    /// Prepares the slot: rarity, picture (empty keeps the current one) and level, shown plus one.
    virtual void Init(Rarity typeCard, const std::string& icon, int level) = 0;
    /// Plays the reveal that suits the slot's rarity; a new card always gets the long one.
    virtual void UnlockCardFlourish(bool isNew) = 0;
    virtual Rarity GetTypeCard() const = 0;
};

} // namespace lb
