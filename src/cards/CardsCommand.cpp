/*
 * Carries out the two card table commands: one appends three CSV tables to an export file, the
 * other turns a CSV of summon levels into the rating file of the content folder. Both load the
 * content first and end with exit code 1 and a message on stderr when a step fails. On import the
 * data passes from ReadRatingCsv, which parses line by line and then validates the whole table, to
 * GachaRatingFileText and an atomic write, so the target is replaced after the input has been
 * accepted.
 */
#include "cards/CardsCommand.h"

#include "config/ContentLoader.h"
#include "platform/files/AtomicFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace lb {
namespace {

constexpr const char* ExportFile = "/MyPath.csv";
constexpr const char* RatingFile = "/DataRating.csv";

// The carriage return is in the set because std::getline leaves it on the last field of a file
// with Windows line ends. Blank text becomes empty, which both parsers below refuse.
std::string Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t\r") - first + 1));
}

// A line with n commas gives n + 1 fields, so the result is never empty: an empty line gives one
// empty field, and "a,,b" gives three. Quotes have no special meaning.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

bool ParseWhole(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // std::strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up, so "12x" and "1.5" fail. The int bounds matter where long is
    // wider than int. `out` keeps its value on failure.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseDecimal(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // std::strtof accepts "inf" and "nan" and returns infinity for a number too large for a float;
    // the finite test refuses all of these.
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The export is the author's own file: it grows as they append, never rotated.
bool AppendToFile(const std::string& path, const std::string& text, std::string& error) {
    return AppendToRegularFile(path, text, std::numeric_limits<size_t>::max(), error);
}

int Export(const std::string& folder) {
    const ContentResult loaded = LoadContent(folder);
    if (!loaded.content) {
        fmt::print(stderr, "lanekeep cards: {}\n", loaded.error);
        return 1;
    }
    const AuthoredTables& t = loaded.content->Tables;
    const std::string path = folder + ExportFile;
    // The three texts are built before the first append. A failed append ends the command, and
    // tables appended before it stay in the file.
    for (const std::string& text :
         {CardDataCsv(t.CardDataGoogleConfig), CardFactorCsv(t.CardFactorGoogleConfig),
          CardUpgradeCountCsv(t.CardUpgradeCountGoogleConfig)}) {
        if (std::string error; !AppendToFile(path, text, error)) {
            fmt::print(stderr, "lanekeep cards: {}: cannot be written ({})\n", path, error);
            return 1;
        }
    }
    fmt::print("Appended the card, multiplier and piece tables to {}\n", path);
    return 0;
}

int ImportRating(const std::string& folder) {
    // The content must be sound before it is rewritten; the import then replaces one table of it.
    const ContentResult loaded = LoadContent(folder);
    if (!loaded.content) {
        fmt::print(stderr, "lanekeep cards: {}\n", loaded.error);
        return 1;
    }
    const RatingImport imported = ReadRatingCsv(folder + RatingFile);
    // The error must be tested before the rating is used: after a bad line the rating still holds
    // the lines read before it.
    if (!imported.error.empty()) {
        fmt::print(stderr, "lanekeep cards: {}\n", imported.error);
        return 1;
    }
    const std::string target = folder + "/" + content_files::GachaRating;
    std::string error;
    // GachaRatingFileText makes the full text first, and the atomic write then puts it in place as
    // a whole, so a failed write does not leave a half-written table.
    if (!WriteFileAtomically(target, GachaRatingFileText(imported.rating), &error)) {
        fmt::print(stderr, "lanekeep cards: {}: {}\n", target, error);
        return 1;
    }
    fmt::print("Read {} summon levels from {} into {}\n", imported.rating.SummonCardLevelDetails.size(),
               folder + RatingFile, target);
    return 0;
}

} // namespace

// A card takes one row for its first additional effect and a further row for each one after it.
// Those rows start with ",,,", so the effect stays in the fourth column while the card's own
// columns are blank.
std::string CardDataCsv(const CardDataGoogleConfig& table) {
    std::string text = "Type,Rarity,EffectType,AdditionalEffects\n";
    for (const CardData& card : table.CardDataList) {
        text +=
            fmt::format("{},{},{},", ToString(card.Type), ToString(card.Rarity), ToString(card.EffectType));
        if (card.AdditionalEffects.empty()) {
            // The row already ends in a comma here, which leaves an empty fourth column and keeps
            // the column count equal to the header's.
            text += "\n";
            continue;
        }
        text += fmt::format("{}\n", ToString(card.AdditionalEffects[0]));
        for (size_t k = 1; k < card.AdditionalEffects.size(); ++k)
            text += fmt::format(",,,{}\n", ToString(card.AdditionalEffects[k]));
    }
    return text;
}

std::string CardFactorCsv(const CardFactorGoogleConfig& table) {
    std::string text = "StatType,Rarity,Level,Multiplier\n";
    // Without a precision, fmt writes the shortest decimal text that reads back as the same
    // double, so no digits of the multiplier are lost.
    for (const UpgradeFactorData& row : table.UpgradeFactorDataPerStatTypeAndLevel)
        text += fmt::format("{},{},{},{}\n", ToString(row.StatType), ToString(row.Rarity), row.Level,
                            row.Multiplier);
    return text;
}

std::string CardUpgradeCountCsv(const CardUpgradeCountGoogleConfig& table) {
    std::string text = "Level,Count\n";
    for (const UpgradeCountData& row : table.UpgradeCountPerLevel)
        text += fmt::format("{},{}\n", row.Level, row.Count);
    return text;
}

RatingImport ReadRatingCsv(const std::string& path) {
    RatingImport result;
    const auto text = ReadWholeFile(path);
    if (!text) {
        result.error = fmt::format("{}: cannot be read", path);
        return result;
    }
    std::istringstream lines(*text);
    static constexpr const char* FieldNames[] = {"NeedAmountSummon", "DropRateCommon", "DropRateRare",
                                                 "DropRateEpic", "DropRateLegendary"};
    for (int lineNo = 1; lineNo <= SummonLevelCount; ++lineNo) {
        std::string line;
        // Running out of lines before the last summon level is an error. The loop ends after
        // SummonLevelCount lines, so later ones are never read.
        if (!std::getline(lines, line)) {
            result.error = fmt::format("{}: line {}: missing; the file needs {} lines, one per summon level",
                                       path, lineNo, SummonLevelCount);
            return result;
        }
        const std::vector<std::string> fields = SplitFields(line);
        // The field count is also the index of the first missing name: three fields report field
        // 4, DropRateEpic. SplitFields returns at least one field, so the index stays between 1
        // and 4.
        if (fields.size() < 5) {
            result.error = fmt::format("{}: line {}, field {} ({}): missing; a line needs 5 fields", path,
                                       lineNo, fields.size() + 1, FieldNames[fields.size()]);
            return result;
        }
        int need = 0;
        float rates[4] = {};
        bool ok = ParseWhole(Trim(fields[0]), need);
        // `bad` counts fields from 1, with 0 for none. Parsing stops at the first failure, so the
        // message names the leftmost bad field.
        size_t bad = ok ? 0 : 1;
        for (size_t f = 1; ok && f < 5; ++f) {
            ok = ParseDecimal(Trim(fields[f]), rates[f - 1]);
            if (!ok) bad = f + 1;
        }
        if (!ok) {
            result.error =
                fmt::format("{}: line {}, field {} ({}): '{}' is not a {}", path, lineNo, bad,
                            FieldNames[bad - 1], Trim(fields[bad - 1]), bad == 1 ? "whole number" : "number");
            return result;
        }
        result.rating.SummonCardLevelDetails.emplace_back(need, rates[0], rates[1], rates[2], rates[3]);
    }
    // The rules of the table are checked once all lines are in, after each field has parsed as a
    // number.
    if (std::string problem = ValidateGachaRating(result.rating); !problem.empty()) {
        // "SummonCardLevelDetails[i].Field: reason" names the line i + 1.
        const size_t open = problem.find('['), close = problem.find(']');
        const int line = std::atoi(problem.c_str() + open + 1) + 1;
        const size_t colon = problem.find(": ");
        result.error = fmt::format("{}: line {}, field {}: {}", path, line,
                                   problem.substr(close + 2, colon - close - 2), problem.substr(colon + 2));
        // A rejected table is emptied, so the caller gets either a valid rating or an error.
        result.rating = {};
    }
    return result;
}

int RunCardsCommand(CardsAction action, const std::string& folder) {
    return action == CardsAction::Export ? Export(folder) : ImportRating(folder);
}

} // namespace lb
