/*
 * Plays a three-second rewarded video in a bare scene and checks, frame by frame, that the
 * countdown rounds the remaining time up and that the singular noun goes with one.
 */
#include "platform/Scene.h"
#include "platform/ui/Label.h"
#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include <string>

namespace lb::test {
namespace {

TEST(AdsCountdown, SaysSecondsLeftInWholeSecondsWithTheRightNoun) {
    Scene scene;
    CreateAdsManager(scene, 3.0f);
    bool paid = false;
    AdsManager::ShowRewardVideo([&] { paid = true; }, "Boost Game Speed");
    auto text = [&](const char* name) {
        return scene.Find(std::string("AdvertisementPanel/") + name)->GetComponent<Label>()->Text();
    };
    // At 0.5 s there are 2.5 s left, shown as 3; at 2.5 s the last 0.5 s is shown as 1.
    const struct {
        float at; // real seconds since the request
        const char* count;
        const char* unit;
    } cases[] = {{0.5f, "3", "seconds"}, {1.5f, "2", "seconds"}, {2.5f, "1", "second"}};
    float now = 0.0f;
    for (const auto& c : cases) {
        for (; now < c.at; now += 1.0f / 60.0f) scene.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(text("_textCountdown") + " " + text("Unit"), std::string(c.count) + " " + c.unit) << c.at;
    }
    EXPECT_FALSE(paid);
}

} // namespace
} // namespace lb::test
