/*
 * Exercises the loading of service settings from two places: the shipped defaults and an optional
 * services.json in a data folder, whose fields override the defaults one by one. Tests set the
 * scene by writing that file or leaving it out, call LoadServiceSettings and read the filled
 * struct. The returned string is expected to be empty even when the player's file is broken, so a
 * broken file shows up in the log and in values that fall back. The fixture supplies an empty
 * folder for a test and deletes it afterwards.
 */
#include "services/ServiceSettings.h"
#include "platform/core/Log.h"
#include "platform/files/Assets.h"
#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace lb::test {
namespace {

namespace fs = std::filesystem;

struct ServiceSettingsTest : ::testing::Test {
    // The process id keeps test programs that run side by side apart. Tests within one process
    // share the path, so the constructor has to clear it.
    fs::path dir = fs::temp_directory_path() / ("lb-settings-" + std::to_string(getpid()));
    std::string defaults = AssetPath("data/services.json");
    ServiceSettingsTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ServiceSettingsTest() override { fs::remove_all(dir); }
};

TEST_F(ServiceSettingsTest, FirstStartWritesTheBuiltInValuesAndLaterStartsReadTheFile) {
    ServiceSettings first;
    ASSERT_EQ(LoadServiceSettings(defaults, dir.string(), first), "");
    // Comparing lengths means a failing check prints a number and not the identifier itself.
    EXPECT_EQ(first.identifiers.SdkKey.size(), 86u);
    EXPECT_EQ(first.identifiers.RewardedAdUnitId.size(), 16u);
    EXPECT_EQ(first.identifiers.AttributionPurchaseToken.size(), 6u);
    EXPECT_EQ(first.identifiers.EnvironmentName, "production");
    // The load has also copied the defaults, unchanged, into the data folder.
    EXPECT_EQ(ReadWholeFile((dir / "services.json").string()), ReadWholeFile(defaults));

    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // load. It sets two fields; SdkKey is absent and has to come from the defaults.
    std::ofstream(dir / "services.json") << R"({"identifiers": {"RewardedAdUnitId": "0123456789abcdef"},
                                               "ads": {"rewardedLoadFailures": 2}})";
    ServiceSettings edited;
    ASSERT_EQ(LoadServiceSettings(defaults, dir.string(), edited), "");
    EXPECT_EQ(edited.identifiers.RewardedAdUnitId, "0123456789abcdef");
    EXPECT_EQ(edited.identifiers.SdkKey, first.identifiers.SdkKey);
    EXPECT_EQ(edited.ads.rewardedLoadFailures, 2);
}

TEST_F(ServiceSettingsTest, TheRatingPageIsTheGamesHomepageOnADesktopUnlessTheFileNamesAnother) {
    struct Case {
        const char* file; // services.json in the data folder, or null for none
        const char* page;
    };
    // The last case gives a number where text is expected, so the homepage stands.
    const Case cases[] = {
        {nullptr, "https://lanekeep.org/"},
        {R"({"ratingPage": "market://details?id=com.lanekeep.game"})",
         "market://details?id=com.lanekeep.game"},
        {R"({"ratingPage": 4})", "https://lanekeep.org/"},
    };
    for (const Case& c : cases) {
        // A load without a file writes one, so the previous round's services.json has to go before
        // the next case.
        fs::remove(dir / "services.json");
        if (c.file) std::ofstream(dir / "services.json") << c.file;
        ServiceSettings s;
        ASSERT_EQ(LoadServiceSettings(defaults, dir.string(), s), "");
        EXPECT_EQ(s.ratingPage, c.page) << (c.file ? c.file : "no file");
    }
}

TEST_F(ServiceSettingsTest, ABadFileKeepsTheBuiltInValuesAndNeverShowsAnIdentifier) {
    const std::string secret = "ffffffffffffffff";
    // The first text cannot be parsed at all. The second parses, but has one field of the wrong
    // type next to a well-formed key that must not reach the log.
    for (const std::string& text :
         {std::string("{ not json"),
          R"({"identifiers": {"BannerAdUnitId": 12, "SdkKey": ")" + secret + R"("}})"}) {
        std::ofstream(dir / "services.json") << text;
        // Made anew in each round and before the load, so the count below covers one file.
        LogCapture log;
        ServiceSettings s;
        ASSERT_EQ(LoadServiceSettings(defaults, dir.string(), s), "");
        EXPECT_EQ(s.identifiers.BannerAdUnitId.size(), 16u);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(log.Contains(secret));
        EXPECT_EQ(ReadWholeFile((dir / "services.json").string()), text); // left for the player to mend
    }
}

TEST_F(ServiceSettingsTest, ANumberBeyondWhatItsFieldHoldsKeepsTheBuiltInValue) {
    ServiceSettings builtIn;
    ASSERT_EQ(LoadServiceSettings(defaults, "", builtIn), "");
    // A float ends near 3.4e38, so 1e39 does not fit. 4294967297 is 2^32 + 1: cut to 32 bits it
    // would become 1, a believable count, so the range has to be checked before the conversion.
    const struct {
        const char* field;
        const char* text;
        // Lambdas without captures convert to this plain function pointer, which lets each case
        // compare its own field.
        bool (*kept)(const ServiceSettings& s, const ServiceSettings& builtIn);
    } cases[] = {
        // Summed in floats and stored with the preferences: it would become infinite, then null.
        {"impressionRevenue", R"({"ads": {"impressionRevenue": 1e39}})",
         [](const ServiceSettings& s, const ServiceSettings& b) {
             return s.ads.impressionRevenue == b.ads.impressionRevenue;
         }},
        {"loadSeconds", R"({"ads": {"loadSeconds": -1e39}})",
         [](const ServiceSettings& s, const ServiceSettings& b) {
             return s.ads.loadSeconds == b.ads.loadSeconds;
         }},
        {"rewardedLoadFailures", R"({"ads": {"rewardedLoadFailures": 4294967297}})",
         [](const ServiceSettings& s, const ServiceSettings& b) {
             return s.ads.rewardedLoadFailures == b.ads.rewardedLoadFailures;
         }},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "services.json") << c.text;
        LogCapture log;
        ServiceSettings s;
        ASSERT_EQ(LoadServiceSettings(defaults, dir.string(), s), "");
        EXPECT_TRUE(c.kept(s, builtIn)) << c.field;
        EXPECT_TRUE(log.Contains(std::string("field \"") + c.field + "\" has the wrong type")) << c.field;
    }
}

} // namespace
} // namespace lb::test
