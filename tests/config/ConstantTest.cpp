/*
 * Pins how amounts are shortened for display and which texts serve as storage keys. Amounts are
 * scaled to K, M or B, rounded to one decimal and written with the separators of the current
 * language. That language is shared state set through SetLanguage, so the first table counts on
 * English-style separators being in force.
 */
#include "config/Constant.h"
#include "platform/files/Catalogue.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

// The unit is chosen before rounding: 999,999 is still in the K range, and 999.999 rounds to
// 1,000.0K instead of moving up to 1M. Beyond B there is no larger unit, so 2.5 trillion becomes
// 2,500.0B.
TEST(ConvertNumber, ShortTextAtEveryThreshold) {
    const struct {
        float amount;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {7.0f, "7"},
        {12.5f, "12.5"},
        {999.0f, "999"},
        {1000.0f, "1K"},
        {1500.0f, "1.5K"},
        {1250.0f, "1.3K"}, // half away from zero, as the standard numeric formats round
        {12345678.0f, "12.3M"},
        {999999.0f, "1,000.0K"},
        {999999.5f, "1,000.0K"}, // just below the single-precision threshold 999,999.625
        {999999.625f, "1M"},
        {999999.7f, "1M"},
        {1000000.0f, "1M"},
        {2500000.0f, "2.5M"},
        {1000000000.0f, "1B"},
        {1500000000.0f, "1.5B"},
        {2500000000000.0f, "2,500.0B"},
        {-5.0f, "-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Constant::ConvertNumber(c.amount), c.text) << c.amount;
}

// The texts do not follow one pattern, some having spaces and some underscores, so they cannot be
// derived from the constants' names.
TEST(ConstantKeys, AreTheStoredNames) {
    EXPECT_EQ(Constant::Total_Revenue, "Total_Revenue");
    EXPECT_EQ(Constant::CPA_COUNT_REWARDADS, "CPA count Reward ads");
    EXPECT_EQ(Constant::CPA_COUNT_FULLADS, "CPA count full ads");
    EXPECT_EQ(Constant::LAST_TIME_GET_GEM_REWARD, "LastTimeGetGemReward");
    EXPECT_EQ(Constant::LAST_TIME_GET_FOOD_REWARD, "LastTimeGetFoodReward");
}

} // namespace
} // namespace lb

namespace lb {
namespace {

// Shown numbers group and point as the language does; the stored ones never pass through here.
TEST(ConvertNumber, GroupsAndPointsAsTheLanguageInForce) {
    const struct {
        const char* language;
        float amount;
        const char* text;
    } cases[] = {
        {"en", 999999.0f, "1,000.0K"},    {"de", 999999.0f, "1.000,0K"},      {"de", 12.5f, "12,5"},
        {"fr", 1500.0f, "1,5K"},          {"fr", 999999.0f, "1\u00a0000,0K"}, {"ru", 2500000.0f, "2,5M"},
        {"pt_BR", 999999.0f, "1.000,0K"}, {"ja", 999999.0f, "1,000.0K"},      {"zh_CN", 1500.0f, "1.5K"},
    };
    for (const auto& c : cases) {
        SetLanguage(c.language);
        EXPECT_EQ(Constant::ConvertNumber(c.amount), c.text) << c.language << " " << c.amount;
    }
    SetLanguage("de");
    EXPECT_EQ(Constant::FormatGrouped(1234.5f, 2), "1.234,50");
    // Switching back to English also restores the separators that other number tests expect.
    SetLanguage("en");
    EXPECT_EQ(Constant::FormatGrouped(1234.5f, 2), "1,234.50");
}

} // namespace
} // namespace lb
