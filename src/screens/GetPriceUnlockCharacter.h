#pragma once
// The unlock price of unit slots two and three, shared by the upgrade screen and the notice markers.

namespace lb {

/// Index 1 is slot two (base 150), index 2 slot three (base 400), any other index 0. Price = integer
/// part of 2^(3 x age) x base x 1.02^timeline in single precision, capped at 2,147,483,647.
int GetPriceUnlockCharacter(int characterIndex, int currentAge, int currentTimeline);

} // namespace lb
