#include "screens/GetPriceUnlockCharacter.h"

#include <climits>
#include <cmath>

namespace lb {

int GetPriceUnlockCharacter(int characterIndex, int currentAge, int currentTimeline) {
    float base = 0.0f;
    if (characterIndex == 1)
        base = 150.0f;
    else if (characterIndex == 2)
        base = 400.0f;
    else
        return 0;
    float price = std::pow(2.0f, 3.0f * static_cast<float>(currentAge));
    price *= base;
    price *= std::pow(1.02f, static_cast<float>(currentTimeline));
    // Beyond the int range the truncation would be undefined; late timelines must not wrap negative.
    if (!(price < 2147483648.0f)) return INT_MAX;
    return static_cast<int>(price);
}

} // namespace lb
