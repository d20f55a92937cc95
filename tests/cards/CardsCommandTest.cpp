/*
 * Covers the card table commands: the text form of the exported tables, the export to MyPath.csv
 * and the import of DataRating.csv into the gacha ratings. The first tests call the CSV functions
 * on small tables in memory. The folder tests run a whole command on a copy of the content and
 * judge it by its return value, its error output, and the files or content read back afterwards.
 */
#include "cards/CardsCommand.h"
#include "config/ContentLoader.h"
#include "platform/files/Assets.h"
#include "platform/files/AtomicFile.h"

#include "ContentFolder.h"

#include <gtest/gtest.h>

#include <optional>

#include <filesystem>
#include <unistd.h>

namespace lb {
namespace {

namespace fs = std::filesystem;

TEST(CardExport, CardLinesWithoutAndWithAdditionalEffects) {
    CardDataGoogleConfig table;
    table.CardDataList = {
        {CardType::Pope, Rarity::Common, StatType::UnitDamageMultiplier, {}},
        {CardType::Dragon,
         Rarity::Legendary,
         StatType::LifeSteal,
         {StatType::FoodProduction, StatType::AttackSpeed, StatType::ExtraGoldChance}},
        {CardType::Thor, Rarity::Epic, StatType::CriticalChance, {StatType::BlockChance}},
    };
    // A card with no additional effect ends in an empty field. The first additional effect shares
    // the card's line and each further one gets a line with three empty fields in front, so
    // Dragon's three take three lines.
    EXPECT_EQ(CardDataCsv(table), "Type,Rarity,EffectType,AdditionalEffects\n"
                                  "Pope,Common,UnitDamageMultiplier,\n"
                                  "Dragon,Legendary,LifeSteal,FoodProduction\n"
                                  ",,,AttackSpeed\n"
                                  ",,,ExtraGoldChance\n"
                                  "Thor,Epic,CriticalChance,BlockChance\n");
}

TEST(CardExport, FactorAndPieceRows) {
    CardFactorGoogleConfig factors;
    factors.UpgradeFactorDataPerStatTypeAndLevel = {{StatType::AttackSpeed, Rarity::Rare, 0, 1.0},
                                                    {StatType::AttackSpeed, Rarity::Rare, 1, 1.05},
                                                    {StatType::LifeSteal, Rarity::Epic, 12, 1.125}};
    // Multipliers are written without padding, 1.0 as 1 and 1.125 in full, and levels as stored,
    // counting from 0.
    EXPECT_EQ(CardFactorCsv(factors), "StatType,Rarity,Level,Multiplier\n"
                                      "AttackSpeed,Rare,0,1\n"
                                      "AttackSpeed,Rare,1,1.05\n"
                                      "LifeSteal,Epic,12,1.125\n");
    CardUpgradeCountGoogleConfig counts;
    counts.UpgradeCountPerLevel = {{0, 0}, {1, 2}, {2, 30}};
    EXPECT_EQ(CardUpgradeCountCsv(counts), "Level,Count\n0,0\n1,2\n2,30\n");
}

/// A copy of the shipped content folder, where the commands read and write.
class CardsCommandFolder : public ::testing::Test {
protected:
    // Runs before each test, so a test works on its own copy and may overwrite files in it.
    void SetUp() override {
        _copy.emplace("lb_cards");
        _folder = _copy->Path();
    }

    int Run(CardsAction action) { return RunCardsCommand(action, _folder.string()); }
    std::string Read(const std::string& name) {
        return ReadWholeFile((_folder / name).string()).value_or("<none>");
    }
    void Write(const std::string& name, const std::string& text) {
        // A failed ASSERT returns from this helper only; the calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(WriteFileAtomically((_folder / name).string(), text, nullptr));
    }

    // Optional because the copy is made in SetUp. It must live as long as _folder is used, which
    // is a path into it.
    std::optional<test::ContentFolder> _copy;
    fs::path _folder;
};

TEST_F(CardsCommandFolder, ExportAppendsTheThreeTablesEachTime) {
    ASSERT_EQ(Run(CardsAction::Export), 0);
    const std::string once = Read("MyPath.csv");
    const ContentResult content = LoadContent(_folder.string());
    ASSERT_TRUE(content.content);
    const AuthoredTables& t = content.content->Tables;
    // The tables follow one another with nothing between them but their own header lines. This
    // also relies on the copy holding no MyPath.csv before the first run.
    EXPECT_EQ(once, CardDataCsv(t.CardDataGoogleConfig) + CardFactorCsv(t.CardFactorGoogleConfig) +
                        CardUpgradeCountCsv(t.CardUpgradeCountGoogleConfig));
    // With start position 0, rfind can match only at the very beginning, so this is a starts-with
    // test.
    EXPECT_EQ(once.rfind("Type,Rarity,EffectType,AdditionalEffects\nPope,", 0), 0u);
    ASSERT_EQ(Run(CardsAction::Export), 0);
    EXPECT_EQ(Read("MyPath.csv"), once + once);
}

TEST_F(CardsCommandFolder, ImportReplacesTheSummonLevelsAndWritesTheContentFile) {
    std::string csv;
    // The amounts run 5, 10 and so on up to 50. The sixth field and the carriage return must be
    // passed over.
    for (int i = 0; i < 10; ++i)
        csv += std::to_string(5 * (i + 1)) + ",60,30,9,1,ignored\r\n";
    // An eleventh line that would not parse; the import succeeds only if it stops after ten.
    csv += "not,read,at,all\n";
    // find gives the first match, so just the first line changes. Its rates now add up to 90,
    // which is accepted, while the 130 in the error test is refused.
    csv.replace(csv.find("60,30,9,1"), 9, "50,30,9,1"); // level 0 leaves 10 % to Common
    Write("DataRating.csv", csv);
    ASSERT_EQ(Run(CardsAction::ImportRating), 0);
    // Loading the folder again shows that the written file is valid content, not just text on
    // disk.
    const ContentResult content = LoadContent(_folder.string());
    ASSERT_TRUE(content.content) << content.error;
    const auto& levels = content.content->Tables.GachaRating.SummonCardLevelDetails;
    ASSERT_EQ(levels.size(), 10u);
    EXPECT_EQ(levels[0].NeedAmountSummon, 5);
    EXPECT_EQ(levels[0].DropRateCommon, 50.0f);
    EXPECT_EQ(levels[9].NeedAmountSummon, 50);
    EXPECT_EQ(levels[9].DropRateCommon, 60.0f);
    EXPECT_EQ(levels[9].DropRateRare, 30.0f);
    EXPECT_EQ(levels[9].DropRateEpic, 9.0f);
    EXPECT_EQ(levels[9].DropRateLegendary, 1.0f);
}

TEST_F(CardsCommandFolder, ImportErrorsNameFileLineAndFieldAndChangeNothing) {
    const std::string good = "10,60,30,9,1\n";
    auto lines = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += good;
        return text;
    };
    const struct {
        std::optional<std::string> csv;
        const char* expected;
    } cases[] = {
        {std::nullopt, "DataRating.csv: cannot be read"},
        {lines(9), "DataRating.csv: line 10: missing"},
        {lines(3) + "10,60,30,9\n" + lines(6),
         "DataRating.csv: line 4, field 5 (DropRateLegendary): missing"},
        {lines(1) + "ten,60,30,9,1\n" + lines(8),
         "line 2, field 1 (NeedAmountSummon): 'ten' is not a whole number"},
        {lines(6) + "10,60,3O,9,1\n" + lines(3), "line 7, field 3 (DropRateRare): '3O' is not a number"},
        {lines(7) + "10,60,,9,1\n" + lines(2), "line 8, field 3 (DropRateRare): '' is not a number"},
        {lines(4) + "10,90,30,9,1\n" + lines(5),
         "line 5, field DropRateLegendary: the four rates add up to 130"},
    };
    const std::string before = Read("gacha_rating.json");
    for (const auto& c : cases) {
        // Removed first, so that the case without a file does not find one from the copy.
        fs::remove(_folder / "DataRating.csv");
        if (c.csv) Write("DataRating.csv", *c.csv);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Run(CardsAction::ImportRating), 1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.expected), std::string::npos)
            << "expected: " << c.expected << "\n   got: " << err;
        // One newline means one message, so a bad file must not set off a string of errors.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // The text was taken before the loop, so a partial write in any case would show here.
        EXPECT_EQ(Read("gacha_rating.json"), before);
    }
}

} // namespace
} // namespace lb
