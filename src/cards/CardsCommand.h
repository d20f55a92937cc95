#pragma once
// The card authoring commands of the executable (its command line is read in app/CommandLine):
//   lanekeep cards export [--data-folder D]         appends the three sheet tables to D/MyPath.csv
//   lanekeep cards import-rating [--data-folder D]  reads D/DataRating.csv into the summon-level table
//                                                   and writes D/gacha_rating.json back
// D defaults to the content folder (assets/data). The tables are read from the content files of D.

#include "config/CardTables.h"

#include <string>
#include <vector>

namespace lb {

enum class CardsAction { Export, ImportRating };

/// Runs `action` on the content folder `folder`; returns the exit code: 0 done, 1 failed (one line on
/// stderr).
int RunCardsCommand(CardsAction action, const std::string& folder);

/// The export texts of the three tables, each with its header line.
std::string CardDataCsv(const CardDataGoogleConfig& table);
std::string CardFactorCsv(const CardFactorGoogleConfig& table);
std::string CardUpgradeCountCsv(const CardUpgradeCountGoogleConfig& table);

struct RatingImport {
    GachaRating rating;
    std::string error; // empty on success, else one line naming the file, line and field
};

/// Reads the ten summon levels of `path` ("need,common,rare,epic,legendary" per line, no header; later
/// lines and extra fields are ignored).
RatingImport ReadRatingCsv(const std::string& path);

} // namespace lb
