// Content loading, in sections:
//   1. one parser per content file
//   2. cross-file checks (card rows against the multiplier table, rarities)
//   3. LoadContent and the summon-level file writer
#include "config/ContentLoader.h"

#include "config/ContentReader.h"
#include "config/FloatJson.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <set>

namespace lb {
namespace {

using content_reader::Fail;
using content_reader::Index;
using content_reader::Obj;
using content_reader::ParseFile;
using content_reader::RequireNonNegative;
using content_reader::RequirePositive;
using nlohmann::json;

// --- 1. one parser per file ---------------------------------------------------------------------

constexpr std::pair<std::string_view, UnitType> UnitTypeNames[] = {{"Melee", UnitType::Melee},
                                                                   {"Ranged", UnitType::Ranged},
                                                                   {"Decoy", UnitType::Decoy},
                                                                   {"Boss", UnitType::Boss},
                                                                   {"Kamikaze", UnitType::Kamikaze}};

// The path travels along with the JSON value so that a failed check can name the exact field, down
// to the timeline, age and unit it belongs to.
UnitConfig ParseUnit(const json& j, const std::string& path) {
    Obj o(j, path);
    UnitConfig u;
    u.UnitName = o.Name("UnitName");
    u.UnitType = o.Enum("UnitType", UnitTypeNames);
    u.Damage = o.Float("Damage");
    // Damage and AttackRange may be 0; Hp and AttackDuration must be greater.
    RequireNonNegative(u.Damage, o.PathOf("Damage"));
    u.Hp = o.Float("Hp");
    RequirePositive(u.Hp, o.PathOf("Hp"));
    u.AttackRange = o.Float("AttackRange");
    RequireNonNegative(u.AttackRange, o.PathOf("AttackRange"));
    // The attack rate is its inverse: 0 would make it infinite.
    u.AttackDuration = o.Float("AttackDuration");
    RequirePositive(u.AttackDuration, o.PathOf("AttackDuration"));
    u.UnitPrefab = o.Name("UnitPrefab");
    u.Icon = o.Name("Icon");
    // Declared fields no rule reads: optional, with the defaults of a new unit.
    u.ProjectilePrefab = o.Text("ProjectilePrefab", u.ProjectilePrefab);
    u.IsBallisticProjectile = o.Bool("IsBallisticProjectile", u.IsBallisticProjectile);
    u.ProjectileIgnoreGravity = o.Bool("ProjectileIgnoreGravity", u.ProjectileIgnoreGravity);
    u.ProjectileSpeed = o.Float("ProjectileSpeed", u.ProjectileSpeed);
    u.IsProjectileRotating = o.Bool("IsProjectileRotating", u.IsProjectileRotating);
    u.ProjectileRotationSpeed = o.Float("ProjectileRotationSpeed", u.ProjectileRotationSpeed);
    u.ExplodeOnHit = o.Bool("ExplodeOnHit", u.ExplodeOnHit);
    u.ImpactExplosionRadius = o.Float("ImpactExplosionRadius", u.ImpactExplosionRadius);
    u.ImpactExplosionDamageMulti = o.Float("ImpactExplosionDamageMulti", u.ImpactExplosionDamageMulti);
    u.ImpactExplosionPrefab = o.Text("ImpactExplosionPrefab", u.ImpactExplosionPrefab);
    u.MoveSpeed = o.Float("MoveSpeed", u.MoveSpeed);
    u.Dps = o.Float("Dps", u.Dps);
    u.FrameCount = o.Int("FrameCount", u.FrameCount);
    u.HasLoopedAttack = o.Bool("HasLoopedAttack", u.HasLoopedAttack);
    return u;
}

// Reads one age with its units and their food costs. Both lists are indexed by the same unit slot,
// so entry i of FoodProduceEntity is the cost of entry i of Units.
AgeConfig ParseAge(const json& j, const std::string& path) {
    Obj o(j, path);
    AgeConfig a;
    a.AssetName = o.Name("AssetName");
    a.Name = o.Name("Name");
    a.TimeText = o.Text("TimeText", "");
    a.Description = o.Text("Description");
    a.Icon = o.Name("Icon");
    const json& units = o.Array("Units");
    // The count is checked before the loop, which runs to UnitsPerAge and not to the size of the
    // list; a shorter list would be read past its end.
    if (units.size() != UnitsPerAge)
        Fail(o.PathOf("Units"),
             fmt::format("has {} entries, exactly {} are needed", units.size(), UnitsPerAge));
    for (size_t i = 0; i < UnitsPerAge; ++i)
        a.Units[i] = ParseUnit(units[i], Index(o.PathOf("Units"), i));
    a.PlayerUnitColor = o.Colour("PlayerUnitColor");
    a.EnemyUnitColor = o.Colour("EnemyUnitColor");
    a.EnemyWeaponColor = o.Colour("EnemyWeaponColor", Color::White());
    a.MapPrefab = o.Name("MapPrefab");
    a.BasePrefab = o.Name("BasePrefab");
    a.BuffOwnEntity = o.Float("BuffOwnEntity");
    RequirePositive(a.BuffOwnEntity, o.PathOf("BuffOwnEntity"));
    a.BaseRateAddingFood = o.Float("BaseRateAddingFood");
    a.BaseHealthCastle = o.Float("BaseHealthCastle");
    a.BaseCoinRateAddingFood = o.Float("BaseCoinRateAddingFood");
    a.BaseCoinHealthCastle = o.Float("BaseCoinHealthCastle");
    const json& food = o.Array("FoodProduceEntity");
    const std::string foodPath = o.PathOf("FoodProduceEntity");
    if (food.size() != UnitsPerAge)
        Fail(foodPath, fmt::format("has {} entries, exactly {} are needed", food.size(), UnitsPerAge));
    // Equal neighbouring costs pass. A step from 5 down to 4 fails and is reported at the position
    // of the 4.
    for (size_t i = 0; i < UnitsPerAge; ++i) {
        a.FoodProduceEntity[i] = Obj::NumberAt(food[i], Index(foodPath, i));
        RequirePositive(a.FoodProduceEntity[i], Index(foodPath, i));
        // The toolbar tests affordability from the dearest slot down.
        if (i > 0 && a.FoodProduceEntity[i] < a.FoodProduceEntity[i - 1])
            Fail(Index(foodPath, i), "costs must not decrease from slot to slot");
    }
    a.SoundBackground = o.Name("SoundBackground");
    return a;
}

// Reads a list of numbers of 0 or more, in file order. Entries beyond atLeast are kept, and a bad
// entry is reported with its own index.
std::vector<float> ParseFloatList(Obj& o, std::string_view name, size_t atLeast) {
    const json& list = o.List(name, atLeast);
    std::vector<float> values;
    for (size_t i = 0; i < list.size(); ++i) {
        values.push_back(Obj::NumberAt(list[i], Index(o.PathOf(name), i)));
        RequireNonNegative(values.back(), Index(o.PathOf(name), i));
    }
    return values;
}

// Reads one timeline. The ages must match AgesPerTimeline exactly, while the lists that go with
// them need at least that many entries, so an age's position is valid in each of them.
EvolveConfig ParseTimeline(const json& j, const std::string& path) {
    Obj o(j, path);
    EvolveConfig t;
    const json& ages = o.Array("AgeConfigs");
    if (ages.size() != AgesPerTimeline)
        Fail(o.PathOf("AgeConfigs"),
             fmt::format("has {} entries, exactly {} are needed", ages.size(), AgesPerTimeline));
    for (size_t i = 0; i < ages.size(); ++i)
        t.AgeConfigs.push_back(ParseAge(ages[i], Index(o.PathOf("AgeConfigs"), i)));
    const json& evolve = o.List("EvolveCostAndRewards", AgesPerTimeline);
    for (size_t i = 0; i < evolve.size(); ++i) {
        Obj e(evolve[i], Index(o.PathOf("EvolveCostAndRewards"), i));
        EvolveCostAndReward entry{e.Float("Cost"), e.Float("Reward")};
        RequireNonNegative(entry.Cost, e.PathOf("Cost"));
        t.EvolveCostAndRewards.push_back(entry);
    }
    t.CoinPerKillUnitOne = ParseFloatList(o, "CoinPerKillUnitOne", AgesPerTimeline);
    t.CoinPerKillUnitTwo = ParseFloatList(o, "CoinPerKillUnitTwo", AgesPerTimeline);
    t.CoinPerKillUnitThree = ParseFloatList(o, "CoinPerKillUnitThree", AgesPerTimeline);
    // Both remaining fields are optional: without the key, the member keeps the value a new
    // EvolveConfig has. The minimum of 0 lets _evolveCosts be present but empty.
    if (o.Has("GemsOnEvolve")) t.GemsOnEvolve = o.Double("GemsOnEvolve");
    if (o.Has("_evolveCosts"))
        for (float cost : ParseFloatList(o, "_evolveCosts", 0))
            t._evolveCosts.push_back(cost);
    return t;
}

// Reads the timelines in file order, then applies a rule that concerns only the very first unit of
// the game.
std::vector<EvolveConfig> ParseTimelines(const json& doc) {
    Obj o(doc, "");
    const json& list = o.List("TimelineEvolveConfig", 1);
    std::vector<EvolveConfig> timelines;
    for (size_t i = 0; i < list.size(); ++i)
        timelines.push_back(ParseTimeline(list[i], Index("TimelineEvolveConfig", i)));
    // The minimum of one timeline and the exact counts checked in ParseAge and ParseTimeline make
    // these first elements exist. ParseAge also keeps costs from falling, so slot 0 is the
    // cheapest: if it is above 3, no unit of that age could be sent at 3 food.
    const float first = timelines[0].AgeConfigs[0].FoodProduceEntity[0];
    // The first battle pauses at 3 food until the first unit is sent; a dearer unit could not be sent.
    if (first > 3.0f)
        Fail("TimelineEvolveConfig[0].AgeConfigs[0].FoodProduceEntity[0]",
             "the first unit must cost at most 3 food");
    return timelines;
}

// Splits each authored entry into a presentation half and a rules half and appends them to two
// tables in the same pass, so one card ID indexes both. It appends without clearing, so the tables
// must be empty on entry.
void ParseCards(const json& doc, AuthoredTables& tables) {
    Obj o(doc, "");
    const json& list = o.Array("Cards");
    if (list.size() != CardTypeCount)
        Fail("Cards", fmt::format("has {} entries, exactly {} are needed", list.size(), CardTypeCount));
    for (size_t i = 0; i < list.size(); ++i) {
        Obj c(list[i], Index("Cards", i));
        CardDataConfig shown;
        CardData rules;
        shown.Type = rules.Type = c.Enum<CardType>("Type", ParseCardType);
        // The position is the card ID everywhere else, so the written type must agree with it:
        // entry 7 has to be Thor. The fixed count checked above means the cast in the message
        // always names a card.
        if (static_cast<size_t>(shown.Type) != i)
            Fail(c.PathOf("Type"),
                 fmt::format("entry {} must be the card {}", i, ToString(static_cast<CardType>(i))));
        shown.Name = c.Name("Name");
        shown.Description = c.Text("Description");
        shown.Icon = c.Name("Icon");
        rules.Rarity = c.Enum<Rarity>("Rarity", ParseRarity);
        rules.EffectType = c.Enum<StatType>("EffectType", ParseStatType);
        shown.IndexInUpdateConfig = c.Int("IndexInUpdateConfig");
        const json& extra = c.Array("AdditionalEffects");
        const json& extraRows = c.Array("IndexInUpdateConfigAdditional");
        // The two lists run in parallel and the loop below indexes both with k, so their sizes
        // must match first.
        if (extraRows.size() != extra.size())
            Fail(c.PathOf("IndexInUpdateConfigAdditional"), "needs one row per additional effect");
        for (size_t k = 0; k < extra.size(); ++k) {
            const std::string p = Index(c.PathOf("AdditionalEffects"), k);
            // A value that is not a string becomes an empty optional and gets the same message as
            // an unknown name. Without the is_string test, get would throw the JSON library's own
            // exception, which carries no content path.
            const auto stat =
                extra[k].is_string() ? ParseStatType(extra[k].get<std::string>()) : std::nullopt;
            if (!stat) Fail(p, "expected a statistic name");
            rules.AdditionalEffects.push_back(*stat);
            shown.IndexInUpdateConfigAdditional.push_back(
                Obj::IntAt(extraRows[k], Index(c.PathOf("IndexInUpdateConfigAdditional"), k)));
        }
        tables.CardCollectionConfig.Cards.push_back(std::move(shown));
        tables.CardDataGoogleConfig.CardDataList.push_back(std::move(rules));
    }
}

// Flattens the blocks into one table, in file order. A block's level-0 row is therefore the sum of
// the lengths of the blocks before it: with 20 multipliers per block, the third block starts at
// row 40. Cards refer to these row numbers, so inserting or lengthening a block shifts the rows
// after it, and the cards' indices must move with them.
CardFactorGoogleConfig ParseFactors(const json& doc) {
    Obj o(doc, "");
    const json& blocks = o.List("Blocks", 1);
    CardFactorGoogleConfig factors;
    for (size_t b = 0; b < blocks.size(); ++b) {
        Obj block(blocks[b], Index("Blocks", b));
        const StatType stat = block.Enum<StatType>("StatType", ParseStatType);
        const Rarity rarity = block.Enum<Rarity>("Rarity", ParseRarity);
        // MaxCardLevel + 1 is 20 values, for levels 0 to 19. A longer block is accepted, and its
        // extra rows count toward the position of the next block.
        const json& multipliers = block.List("Multipliers", MaxCardLevel + 1);
        for (size_t level = 0; level < multipliers.size(); ++level) {
            const std::string p = Index(block.PathOf("Multipliers"), level);
            if (!multipliers[level].is_number()) Fail(p, "expected a number");
            const double m = multipliers[level].get<double>();
            // Written as a negation so that NaN is rejected too, since a comparison with NaN is
            // false. A multiplier below 1 is allowed.
            if (!(m > 0.0) || !std::isfinite(m)) Fail(p, "must be greater than 0");
            factors.UpgradeFactorDataPerStatTypeAndLevel.push_back(
                {stat, rarity, static_cast<int>(level), m});
        }
    }
    return factors;
}

// Reads the pieces per level. The position in the list is the level, and the written Level field
// serves as a check on it, so a missing or swapped row is noticed where it occurs.
CardUpgradeCountGoogleConfig ParseUpgradeCounts(const json& doc) {
    Obj o(doc, "");
    // MaxCardLevel + 2 is 21 rows, for levels 0 to 20, which is one row past the highest card
    // level.
    const json& rows = o.List("UpgradeCountPerLevel", MaxCardLevel + 2);
    CardUpgradeCountGoogleConfig counts;
    for (size_t i = 0; i < rows.size(); ++i) {
        Obj r(rows[i], Index("UpgradeCountPerLevel", i));
        UpgradeCountData row{r.Int("Level"), r.Int("Count")};
        if (row.Level != static_cast<int>(i))
            Fail(r.PathOf("Level"), fmt::format("row {} must be level {}", i, i));
        if (row.Count < 0) Fail(r.PathOf("Count"), "must not be negative");
        counts.UpgradeCountPerLevel.push_back(row);
    }
    return counts;
}

// Only turns the rows into a rating; the number of rows and their ranges are left to
// ValidateGachaRating, so those rules exist in one place.
GachaRating ParseGachaRating(const json& doc) {
    Obj o(doc, "");
    const json& rows = o.Array("SummonCardLevelDetails");
    GachaRating rating;
    for (size_t i = 0; i < rows.size(); ++i) {
        Obj r(rows[i], Index("SummonCardLevelDetails", i));
        rating.SummonCardLevelDetails.emplace_back(r.Int("NeedAmountSummon"), r.Float("DropRateCommon"),
                                                   r.Float("DropRateRare"), r.Float("DropRateEpic"),
                                                   r.Float("DropRateLegendary"));
    }
    if (std::string problem = ValidateGachaRating(rating); !problem.empty()) {
        // The validator returns one text, path first, which is cut at the first colon and space.
        // "SummonCardLevelDetails[2].NeedAmountSummon: must be at least 1" becomes the path before
        // the colon and the message after it. Each text the validator returns must keep that form,
        // with no such separator inside the path.
        const size_t colon = problem.find(": ");
        Fail(problem.substr(0, colon), problem.substr(colon + 2));
    }
    return rating;
}

// Reads one colour per row of ConstantColorFields, so a new colour needs both a member and a row
// there; without the row it is not read from the file. In the assignment, field.member is resolved
// first and then applied to colors.
ConstantColors ParseColors(const json& doc) {
    Obj o(doc, "");
    ConstantColors colors;
    for (const ColorField& field : ConstantColorFields())
        colors.*field.member = o.Colour(field.name);
    return colors;
}

// --- 2. cross-file checks -----------------------------------------------------------------------

void CheckEffectRows(const CardFactorGoogleConfig& factors, int start, StatType stat,
                     const std::string& path) {
    const auto& rows = factors.UpgradeFactorDataPerStatTypeAndLevel;
    // The whole run of levels must fit: in a table of 40 rows, 20 is the last start accepted, as
    // 20 + 19 is 39. The sum is made in 64 bits so that a huge authored index cannot overflow.
    // This test must come first, because the next ones read rows[start].
    if (start < 0 || static_cast<int64_t>(start) + MaxCardLevel >= static_cast<int64_t>(rows.size()))
        Fail(path, fmt::format("row {} leaves no multiplier rows for levels 0 to {} (the table has {} rows)",
                               start, MaxCardLevel, rows.size()));
    // Blocks hold at least 20 rows, so a start at level 0 means that the 19 rows after it are
    // levels 1 to 19 of the same block.
    if (rows[start].Level != 0) Fail(path, fmt::format("row {} is not the level-0 row of a block", start));
    if (rows[start].StatType != stat)
        Fail(path, fmt::format("row {} belongs to {}, not {}", start, ToString(rows[start].StatType),
                               ToString(stat)));
}

// Checks that each effect of each card points to a block of its own statistic, and collects the
// rarities in the same pass. It needs the factor table to be filled already, and relies on
// ParseCards for equal table sizes and for one row index per additional effect.
void CheckCardRows(const AuthoredTables& t) {
    std::set<Rarity> rarities;
    for (size_t id = 0; id < t.CardDataGoogleConfig.CardDataList.size(); ++id) {
        const CardData& rules = t.CardDataGoogleConfig.CardDataList[id];
        const CardDataConfig& shown = t.CardCollectionConfig.Cards[id];
        rarities.insert(rules.Rarity);
        CheckEffectRows(t.CardFactorGoogleConfig, shown.IndexInUpdateConfig, rules.EffectType,
                        Index("Cards", id) + ".IndexInUpdateConfig");
        for (size_t k = 0; k < rules.AdditionalEffects.size(); ++k)
            CheckEffectRows(t.CardFactorGoogleConfig, shown.IndexInUpdateConfigAdditional[k],
                            rules.AdditionalEffects[k],
                            Index(Index("Cards", id) + ".IndexInUpdateConfigAdditional", k));
    }
    // Walks the rarities by number and reports the first one without a card.
    for (int r = 0; r < RarityCount; ++r)
        if (!rarities.contains(static_cast<Rarity>(r)))
            Fail("Cards", fmt::format("no card has the rarity {} (its summon pool would be empty)",
                                      ToString(static_cast<Rarity>(r))));
}

// --- 3. loading ---------------------------------------------------------------------------------

} // namespace

// Returns the first problem found as "path: message", or an empty text when the rating meets the
// rules. It does not throw, so a caller can show the problem itself; ParseGachaRating turns it
// into a load failure.
std::string ValidateGachaRating(const GachaRating& rating) {
    const auto& rows = rating.SummonCardLevelDetails;
    if (rows.size() != SummonLevelCount)
        return fmt::format("SummonCardLevelDetails: has {} entries, exactly {} are needed", rows.size(),
                           SummonLevelCount);
    for (size_t i = 0; i < rows.size(); ++i) {
        const SummonCardLevelDetail& d = rows[i];
        const std::string p = Index("SummonCardLevelDetails", i);
        // The last level is never left, so its need is not read.
        if (i + 1 < rows.size() && d.NeedAmountSummon < 1) return p + ".NeedAmountSummon: must be at least 1";
        const std::pair<const char*, float> rates[] = {{"DropRateCommon", d.DropRateCommon},
                                                       {"DropRateRare", d.DropRateRare},
                                                       {"DropRateEpic", d.DropRateEpic},
                                                       {"DropRateLegendary", d.DropRateLegendary}};
        // Starts again for each row, so the limit of 100 applies to each summon level separately.
        float sum = 0.0f;
        for (const auto& [name, rate] : rates) {
            // The negated comparison also catches NaN, and the second test catches infinity, so
            // the sum below is made of ordinary numbers.
            if (!(rate >= 0.0f) || !std::isfinite(rate))
                return fmt::format("{}.{}: must not be negative", p, name);
            sum += rate;
        }
        // The small margin absorbs float rounding when decimal rates are added. Rates of 70, 20, 8
        // and 2 pass with 100, while 70, 25, 8 and 2 give 105 and fail. The path names the last
        // rate, although the total belongs to all four.
        if (sum > 100.001f)
            return fmt::format("{}.DropRateLegendary: the four rates add up to {}, more than 100", p, sum);
    }
    return {};
}

// Writes a rating under the same keys that ParseGachaRating reads; a key changed in one must
// change in the other. The rating is not checked here, so a caller that wants loadable text should
// run ValidateGachaRating first.
std::string GachaRatingFileText(const GachaRating& rating) {
    // Created as an array explicitly, so that a rating without rows is written as an empty list
    // and not as null.
    FloatJson rows = FloatJson::array();
    for (const SummonCardLevelDetail& d : rating.SummonCardLevelDetails) {
        FloatJson row;
        row["NeedAmountSummon"] = d.NeedAmountSummon;
        row["DropRateCommon"] = d.DropRateCommon;
        row["DropRateRare"] = d.DropRateRare;
        row["DropRateEpic"] = d.DropRateEpic;
        row["DropRateLegendary"] = d.DropRateLegendary;
        rows.push_back(std::move(row));
    }
    FloatJson doc;
    doc["SummonCardLevelDetails"] = std::move(rows);
    return doc.dump(2) + "\n";
}

// Loads all content files from one folder and stops at the first failure. The result then carries
// the error text and no content, since the content is handed over only after the last file has
// been parsed. Only std::runtime_error and types derived from it are turned into that text.
ContentResult LoadContent(const std::string& folder) {
    ContentResult result;
    try {
        GameContent content;
        AuthoredTables& t = content.Tables;
        t.TimelineEvolveConfig = ParseFile(folder, content_files::Timelines, ParseTimelines);
        // The multiplier table has to be loaded before the cards, because CheckCardRows compares
        // the cards' row indices with it.
        t.CardFactorGoogleConfig = ParseFile(folder, content_files::CardFactors, ParseFactors);
        // This parser fills two tables through the captured reference instead of returning one.
        // The 0 only gives ParseFile a value to return and is not used.
        ParseFile(folder, content_files::Cards, [&](const json& doc) {
            ParseCards(doc, t);
            CheckCardRows(t);
            return 0;
        });
        t.CardUpgradeCountGoogleConfig =
            ParseFile(folder, content_files::CardUpgradeCounts, ParseUpgradeCounts);
        t.GachaRating = ParseFile(folder, content_files::GachaRating, ParseGachaRating);
        content.Colors = ParseFile(folder, content_files::Colors, ParseColors);
        // The last step of the try block, so a partly filled GameContent never reaches the caller.
        result.content = std::move(content);
    } catch (const std::runtime_error& e) {
        result.error = e.what();
    }
    return result;
}

} // namespace lb
