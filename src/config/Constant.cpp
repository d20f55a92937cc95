/*
 * Turns numbers into display text and gives access to colours by name or rarity. ConvertNumber
 * scales large amounts and hands them to FormatGrouped, which rounds on the decimal digits and
 * inserts the separators of the current language; smaller amounts go through ShownDecimal, which
 * swaps the decimal point alone. The texts change with the language in force, so they are not
 * suited to being stored or parsed again.
 */
#include "config/Constant.h"
#include "platform/files/Catalogue.h"

#include <fmt/format.h>

namespace lb {

// Rounds the exact binary value half away from zero (the rounding of the standard numeric formats,
// unlike printf's).
std::string Constant::FormatGrouped(float value, int decimals) {
    // The sign is set aside so that rounding works on the magnitude, which makes halves move away
    // from zero on both sides.
    const bool negative = value < 0.0f;
    // 60 places hold every float of this range exactly.
    std::string digits = fmt::format("{:.60f}", static_cast<double>(negative ? -value : value));
    const size_t point = digits.find('.');
    std::string integer = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1, decimals);
    // One digit decides, because the digits are exact: 0.125 with two decimals has a 5 next and
    // becomes 0.13. `decimals` must stay below 60 for that digit to exist.
    const bool roundUp = digits[point + 1 + decimals] >= '5';
    std::string kept = integer + fraction;
    if (roundUp) {
        // The carry runs through trailing nines. For 9.996 with two decimals, "999" turns into
        // "000" and gets a 1 in front, which reads 10.00.
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[i] == '9'; --i)
            kept[i] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    // The split is counted from the end because the carry may have made the integer part one digit
    // longer.
    integer = kept.substr(0, kept.size() - decimals);
    fraction = kept.substr(kept.size() - decimals);
    // A negative value that rounds to zero loses its sign: -0.001 with two decimals gives zero
    // without a minus.
    const bool zero = integer.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    // Shown numbers group and point as the language in force does; nothing stored is made here.
    const LanguageInfo& language = CurrentLanguage();
    std::string grouped;
    for (size_t i = 0; i < integer.size(); ++i) {
        // A separator goes where the digits left are a multiple of three, so 1234567 is split
        // before the 2 and before the 5.
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += language.group;
        grouped += integer[i];
    }
    std::string text = (negative && !zero ? "-" : "") + grouped;
    if (decimals > 0) text += std::string(language.point) + fraction;
    return text;
}

const std::vector<ColorField>& ConstantColorFields() {
    // The entries are pointers to members, so one shared list serves every ConstantColors object;
    // it is built on the first call.
    static const std::vector<ColorField> fields = {
        {"RedColor", &ConstantColors::RedColor},
        {"WhiteColor", &ConstantColors::WhiteColor},
        {"GreyColor", &ConstantColors::GreyColor},
        {"HighlightNavigationBar", &ConstantColors::HighlightNavigationBar},
        {"HiddenNavigationBar", &ConstantColors::HiddenNavigationBar},
        {"DoneMissionColor", &ConstantColors::DoneMissionColor},
        {"NotDoneMissionColor", &ConstantColors::NotDoneMissionColor},
        {"NotEnoughFoodColor", &ConstantColors::NotEnoughFoodColor},
        {"CommonColor", &ConstantColors::CommonColor},
        {"RareColor", &ConstantColors::RareColor},
        {"EpicColor", &ConstantColors::EpicColor},
        {"LegendaryColor", &ConstantColors::LegendaryColor},
        {"FirstUnitColor", &ConstantColors::FirstUnitColor},
        {"FirstUnitInnerColor", &ConstantColors::FirstUnitInnerColor},
        {"SecondUnitColor", &ConstantColors::SecondUnitColor},
        {"SecondUnitInnerColor", &ConstantColors::SecondUnitInnerColor},
        {"ThirdUnitColor", &ConstantColors::ThirdUnitColor},
        {"ThirdUnitInnerColor", &ConstantColors::ThirdUnitInnerColor},
        {"HideUnitColor", &ConstantColors::HideUnitColor},
        {"HideUnitInnerColor", &ConstantColors::HideUnitInnerColor},
        {"NotAbleBuyEntityColor", &ConstantColors::NotAbleBuyEntityColor},
        {"NotAbleInnerBuyEntityColor", &ConstantColors::NotAbleInnerBuyEntityColor},
        {"AbleBuyEntityColor", &ConstantColors::AbleBuyEntityColor},
        {"AbleInnerBuyEntityColor", &ConstantColors::AbleInnerBuyEntityColor},
        {"NotAbleUpgradeCardColor", &ConstantColors::NotAbleUpgradeCardColor},
        {"AbleUpgradeCardColor", &ConstantColors::AbleUpgradeCardColor},
    };
    return fields;
}

Color ConstantColors::RarityColor(Rarity rarity) const {
    // The rarity's value is the index, so this order has to match the enumeration, from Common = 0
    // to Legendary = 3.
    static constexpr Color ConstantColors::*ByRarity[] = {
        &ConstantColors::CommonColor, &ConstantColors::RareColor, &ConstantColors::EpicColor,
        &ConstantColors::LegendaryColor};
    return this->*ByRarity[static_cast<size_t>(rarity)];
}

std::string Constant::ConvertNumber(float amount) {
    struct Threshold {
        float from; // smallest amount shown with this suffix
        float unit; // divisor; amounts above it get one decimal
        const char* suffix;
    };
    // The first match wins, so the thresholds must run from largest to smallest.
    static constexpr Threshold thresholds[] = {
        {1000000000.0f, 1000000000.0f, "B"},
        {999999.625f, 1000000.0f, "M"},
        {1000.0f, 1000.0f, "K"},
    };
    for (const Threshold& t : thresholds) {
        // An amount equal to the unit has no decimal, while one above it has: 1000 gives 1K, and
        // 1500 gives 1.5K with a point as separator. Amounts from 999999.625 up to a million round
        // to 1M.
        if (amount >= t.from) return FormatGrouped(amount / t.unit, amount > t.unit ? 1 : 0) + t.suffix;
    }
    // Amounts below 1000, negative ones included, meet no threshold and are shown unscaled,
    // without grouping.
    return ShownDecimal(fmt::format("{}", amount));
}

std::string Constant::ShownDecimal(std::string plain) {
    // Text without a point, such as a whole number, is returned as it came.
    if (const size_t point = plain.find('.'); point != std::string::npos)
        plain.replace(point, 1, CurrentLanguage().point);
    return plain;
}

} // namespace lb
