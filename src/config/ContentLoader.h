#pragma once
// Loading and validation of the authored content (assets/data/*.json). Every position the game's
// rules can reach is checked here, once, so that the rest of the game can index the tables directly.

#include "config/Constant.h"
#include "config/ScriptTableObjectReference.h"

#include <optional>
#include <string>

namespace lb {

/// The content file names, relative to the content folder.
namespace content_files {
inline constexpr const char* Timelines = "timelines.json";
inline constexpr const char* Cards = "cards.json";
inline constexpr const char* CardFactors = "card_factors.json";
inline constexpr const char* CardUpgradeCounts = "card_upgrade_counts.json";
inline constexpr const char* GachaRating = "gacha_rating.json";
inline constexpr const char* Colors = "colors.json";
} // namespace content_files

/// Ages per timeline, units per age and summon levels that the rules rely on.
inline constexpr int AgesPerTimeline = 6;
inline constexpr int UnitsPerAge = 3;

struct GameContent {
    AuthoredTables Tables;
    ConstantColors Colors;
};

struct ContentResult {
    std::optional<GameContent> content;
    /// Empty on success, else one line naming the file and the field.
    std::string error;
};

/// Loads and checks every content file of `folder` (AssetPath("data") for the game). The caller stops
/// the start when `error` is set.
ContentResult LoadContent(const std::string& folder);

/// Checks a summon-level table; empty when sound, else "SummonCardLevelDetails[i].Field: reason".
std::string ValidateGachaRating(const GachaRating& rating);

/// The text of the summon-level content file for `rating` (what LoadContent reads back).
std::string GachaRatingFileText(const GachaRating& rating);

} // namespace lb
