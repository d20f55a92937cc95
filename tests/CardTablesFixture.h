#pragma once
// Small card tables for the summon and upgrade rules: five cards, one multiplier block per effect
// (level L of block b gives 1 + (10 + b + 5 L) %, so 1.15 is a real single-precision value), the
// piece counts 2, 4, 8 for rows 1 to 3 and 10 up to row 18, 40 and 50 for rows 19 and 20, and ten
// summon levels at 60/30/9/1 that need 10 summons each.

#include "config/ScriptTableObjectReference.h"
#include "save/DataGame.h"

namespace lb::test {

/// Card IDs of the fixture.
enum FixtureCard : int {
    CommonDamage = 0, // UnitDamageMultiplier, block 0: 1.10, 1.15, ...
    RareHealth = 1,   // UnitHealthMultiplier, block 1
    EpicWalls = 2,    // StrongholdHealth (block 2) and UnitDamageMultiplier (3), FoodProduction (4)
    LegendDamage = 3, // UnitDamageMultiplier, block 5
    CommonFood = 4,   // FoodProduction, block 6
};

inline void FillCardTables(AuthoredTables& t) {
    struct CardShape {
        Rarity rarity;
        StatType main;
        std::vector<StatType> more;
    };
    const std::vector<CardShape> shapes = {
        {Rarity::Common, StatType::UnitDamageMultiplier, {}},
        {Rarity::Rare, StatType::UnitHealthMultiplier, {}},
        {Rarity::Epic,
         StatType::StrongholdHealth,
         {StatType::UnitDamageMultiplier, StatType::FoodProduction}},
        {Rarity::Legendary, StatType::UnitDamageMultiplier, {}},
        {Rarity::Common, StatType::FoodProduction, {}},
    };
    t.CardCollectionConfig.Cards.clear();
    t.CardDataGoogleConfig.CardDataList.clear();
    t.CardFactorGoogleConfig.UpgradeFactorDataPerStatTypeAndLevel.clear();
    int block = 0;
    auto addBlock = [&](StatType stat, Rarity rarity) {
        const int start = block * 20;
        for (int level = 0; level < 20; ++level)
            t.CardFactorGoogleConfig.UpgradeFactorDataPerStatTypeAndLevel.push_back(
                {stat, rarity, level, 1.0 + (10 + block + 5 * level) / 100.0});
        ++block;
        return start;
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        CardDataConfig look;
        look.Type = static_cast<CardType>(i);
        look.Name = "Card " + std::to_string(i);
        look.Description = "About card " + std::to_string(i);
        look.Icon = "icon_" + std::to_string(i);
        look.IndexInUpdateConfig = addBlock(shapes[i].main, shapes[i].rarity);
        for (StatType more : shapes[i].more)
            look.IndexInUpdateConfigAdditional.push_back(addBlock(more, shapes[i].rarity));
        t.CardCollectionConfig.Cards.push_back(look);
        t.CardDataGoogleConfig.CardDataList.push_back(
            {look.Type, shapes[i].rarity, shapes[i].main, shapes[i].more});
    }
    t.CardUpgradeCountGoogleConfig.UpgradeCountPerLevel.clear();
    for (int row = 0; row <= 20; ++row) {
        const int count = row == 0    ? 0
                          : row == 1  ? 2
                          : row == 2  ? 4
                          : row == 3  ? 8
                          : row == 19 ? 40
                          : row == 20 ? 50
                                      : 10;
        t.CardUpgradeCountGoogleConfig.UpgradeCountPerLevel.push_back({row, count});
    }
    t.GachaRating.SummonCardLevelDetails.assign(10, SummonCardLevelDetail(10, 60.0f, 30.0f, 9.0f, 1.0f));
}

/// An owned card (not new).
inline DataCard Owned(int id, int level = 0, int piece = 0) {
    DataCard card(id);
    card.Level = level;
    card.Piece = piece;
    card.New = false;
    return card;
}

inline AuthoredTables CardTables() {
    AuthoredTables t;
    FillCardTables(t);
    return t;
}

} // namespace lb::test
