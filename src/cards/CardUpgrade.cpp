/*
 * Works out card level-ups and the texts that show a card's level, pieces and bonuses. The detail
 * lines and the total list read the same multiplier lookups, but the detail rounds down per effect
 * while the total sums the bonuses first and rounds down once. Nothing is stored here: UpgradeCard
 * changes its own copy of the card and returns it, so the caller has to keep the result. Card IDs
 * and levels are used as table positions without a check, so they must be valid before the call.
 */
#include "cards/CardUpgrade.h"
#include "platform/files/Catalogue.h"

#include "config/Constant.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace lb {
namespace {

// A bonus as the card detail shows it: m - 1 taken to single precision before the percentage.
int BonusPercent(double multiplier) {
    // Single precision keeps whole percentages whole. In double, 1.15 - 1.0 falls just under 0.15
    // and would floor to 14; as a float it gives 15.
    return static_cast<int>(std::floor(static_cast<float>(multiplier - 1.0) * 100.0f));
}

std::string EffectLine(StatType stat, double now, double next, bool withNext) {
    // The text brings its own percent sign, as in "% All Unit Damage", so a lone bonus can be
    // placed directly before it.
    const std::string_view text = Tr(CardDetailText(stat));
    if (!withNext) return fmt::format("+{}{}", BonusPercent(now), text);
    // Both numbers need a percent sign here, so the leading "% " is cut from the text; a
    // translation has to keep those two characters in front. With 1.25 now and 1.5 next the line
    // shows +25% and then (+50%), the full next bonus and not the difference.
    return fmt::format("+{}% <color=#52CF3D> (+{}%)</color> {}", BonusPercent(now), BonusPercent(next),
                       text.substr(2));
}

} // namespace

bool CanUpgrade(const CardUpgradeCountGoogleConfig& counts, int level, int piece) {
    // The level test is needed because PiecesForNextLevel returns 0 at the last level, which a
    // card with no pieces would meet.
    return level < MaxCardLevel && piece >= PiecesForNextLevel(counts, level);
}

CardProgress UpgradeCard(const CardUpgradeCountGoogleConfig& counts, CardProgress card) {
    const auto& rows = counts.UpgradeCountPerLevel;
    if (card.Level >= MaxCardLevel) return card;
    // Row L + 1 holds the price of leaving level L.
    int count = rows[static_cast<size_t>(card.Level + 1)].Count;
    if (card.Piece < count) return card;
    const int start = card.Level;
    // Each pass pays one level; the cap always ends the loop before the bound.
    for (int i = 0; i < 25; ++i) {
        const int a = start + i;
        if (a >= MaxCardLevel) break;
        // This is the price of the level after the one being paid. At level 18 it reads row 20, so
        // the table needs a row beyond the last level, though that row never buys a level.
        const int next = rows[static_cast<size_t>(a + 2)].Count;
        card.Level = a + 1;
        card.Piece -= count; // past the last level the rest is kept: a duplicate is never worth nothing
        // With prices 2, 4 and 6 for levels 1 to 3, a card at level 0 with 7 pieces pays 2, then
        // 4, and stops at level 2 with 1 piece left.
        if (card.Piece < next) break;
        count = next;
    }
    return card;
}

std::string PieceText(int level, int piece, int need) {
    if (level < MaxCardLevel) return fmt::format("{}/{}", piece, need);
    return piece > 0 ? TrFormat("MAX (+{})", piece) : std::string(Tr("MAX"));
}

std::string EffectLines(const AuthoredTables& tables, int id, int level, bool withNext) {
    const CardData& rules = tables.CardDataGoogleConfig.CardDataList[static_cast<size_t>(id)];
    const auto& cards = tables.CardCollectionConfig;
    const auto& factors = tables.CardFactorGoogleConfig;
    // Without the next bonus the current level is looked up twice, so no row beyond it is read;
    // this matters at the last level.
    const int nextLevel = withNext ? level + 1 : level;
    std::string text = EffectLine(rules.EffectType, MainEffectMultiplier(cards, factors, id, level),
                                  MainEffectMultiplier(cards, factors, id, nextLevel), withNext);
    for (size_t k = 0; k < rules.AdditionalEffects.size(); ++k) {
        const int i = static_cast<int>(k);
        text += '\n';
        text +=
            EffectLine(rules.AdditionalEffects[k], AdditionalEffectMultiplier(cards, factors, id, i, level),
                       AdditionalEffectMultiplier(cards, factors, id, i, nextLevel), withNext);
    }
    return text;
}

std::string TotalBoostsText(const AuthoredTables& tables, const std::vector<DataCard>& cards) {
    const std::span<const StatType> stats = AllStatTypes();
    // The highest statistic value is 21, so 32 slots cover them; a new statistic must stay below
    // 32.
    std::array<float, 32> totals{}; // by statistic value
    totals.fill(1.0f);
    auto add = [&totals](StatType stat, double multiplier) {
        // Bonuses add up and do not multiply: 1.5 and 1.25 on one statistic give 1.75, shown as 75
        // percent.
        totals[static_cast<size_t>(stat)] += static_cast<float>(multiplier) - 1.0f;
    };
    const auto& collection = tables.CardCollectionConfig;
    const auto& factors = tables.CardFactorGoogleConfig;
    for (const DataCard& card : cards) {
        const CardData& rules = tables.CardDataGoogleConfig.CardDataList[static_cast<size_t>(card.ID)];
        add(rules.EffectType, MainEffectMultiplier(collection, factors, card.ID, card.Level));
        for (size_t k = 0; k < rules.AdditionalEffects.size(); ++k)
            add(rules.AdditionalEffects[k],
                AdditionalEffectMultiplier(collection, factors, card.ID, static_cast<int>(k), card.Level));
    }
    std::string text;
    for (StatType stat : stats) {
        const float total = totals[static_cast<size_t>(stat)];
        if (total <= 1.0f) continue;
        // The floor comes before the formatting, so the two decimals shown are zeros.
        text += Constant::FormatGrouped(std::floor((total - 1.0f) * 100.0f), 2);
        text += Tr(TotalBoostText(stat));
        text += "\n";
    }
    return text;
}

std::vector<size_t> GridOrder(const CardDataGoogleConfig& rules, const std::vector<DataCard>& cards) {
    std::vector<size_t> order;
    // One pass per rarity, from the highest value down, keeps the list order within a rarity
    // without a sort. The results are positions in `cards`, not card IDs.
    for (int r = RarityCount - 1; r >= 0; --r)
        for (size_t i = 0; i < cards.size(); ++i)
            if (rules.CardDataList[static_cast<size_t>(cards[i].ID)].Rarity == static_cast<Rarity>(r))
                order.push_back(i);
    return order;
}

std::string LevelText(int level) {
    return TrFormat("Level {}", level + 1);
}

} // namespace lb
