/*
 * Taps offers on a small shop page and checks the gems, the saved record, the button state and the
 * label texts that follow. Time has two sources: scene frames carry animations and advertisements,
 * while the manual clock alone moves the reward window, so a test steps whichever it needs. The
 * fixture sets up data, ads and store before the page and its offers, and tests name an offer by
 * its index in `tiles`. Gems are read both from memory and from the saved JSON, which tells a
 * reward that was stored from one that is merely shown.
 */
#include "config/SceneReferences.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/CoinCollectAnimation.h"
#include "save/DataManager.h"
#include "screens/CardPurchaseShop.h"
#include "screens/ShopUI.h"
#include "screens/TxtPriceIap.h"
#include "services/AdsManager.h"
#include "services/IAPControl.h"
#include "services/LocalAdsSdk.h"
#include "services/LocalStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace lb::test {
namespace {

// Seconds converts at the same 60 frames a second, so this step and that factor have to change
// together.
constexpr float Frame = 1.0f / 60.0f;

/// A shop page of two ad offers and one money offer over the ad and store stand-ins, on a clock
/// that moves only when told.
struct ShopOfferTest : ::testing::Test {
    Scene scene;
    // Shared with the data manager. Running frames does not move it, so a countdown stays put
    // until a test calls Advance.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The raw pointers here are borrowed from components that live in `scene`; they are usable as
    // long as their nodes are.
    DataManager* data = nullptr;
    LocalAdsSdk* ads = nullptr;
    LocalStore* store = nullptr;
    // Index 0 and 1 are the ad offers of 30 and 50 gems, index 2 is the 1000-gem pack.
    std::vector<NodeHandle> tiles;
    NodeHandle burst;

    explicit ShopOfferTest(StoreStandInSettings storeSettings = Packs()) {
        Node& dataNode = scene.CreateNode("DataManager");
        dataNode.AddComponent<DataManager>().SetClock(clock);
        data = dataNode.GetComponent<DataManager>();
        SceneReferences::Instance(scene).DataManager = dataNode.Handle();
        AdsManagerSetup setup;
        // Loading takes no time and a video lasts one second. The waits in the tests are built on
        // these two numbers.
        setup.settings.ads.loadSeconds = 0.0f;
        setup.settings.ads.rewardSeconds = 1.0f;
        ads = CreateAdsManager(scene, setup).GetNode().GetComponent<LocalAdsSdk>();
        store = &CreateLocalStore(scene, storeSettings, "");
        // The id "gem1000" has to agree in four places: here, in Packs, in the pack's definition
        // and in its price label. Here it is also tied to the 1000 gems a purchase pays.
        store->GetNode().AddComponent<IAPControl>(
            IAPControlDef{{{"gem1000", 1000}}, "production", "", nullptr});

        Node& canvas = CreateCanvas(scene, "CanvasUI").GetNode();
        Node& page = CreateRect(canvas, RectDef::Fill("ShopUI"));
        Node& fly = CreateRect(canvas, {"Burst"});
        CoinCollectAnimationDef icons;
        for (int i = 0; i < 4; ++i)
            icons.CoinVisual.push_back(CreateImage(fly, {{"Gem"}}).GetNode().Handle());
        fly.AddComponent<CoinCollectAnimation>(icons);
        // The burst starts switched off, so finding it active later shows that a reward has set it
        // going.
        fly.SetActive(false);
        burst = fly.Handle();
        ShopUI& shop = page.AddComponent<ShopUI>(ShopUIDef{{}, burst});
        for (const auto& [type, gems] : {std::pair{PurchaseType::AdsReward, 30.0f},
                                         {PurchaseType::AdsReward, 50.0f},
                                         {PurchaseType::Money, 1000.0f}})
            tiles.push_back(Tile(page, type, gems));
        // Each tile's definition holds the page's handle, so the page and its ShopUI exist first
        // and the list of tiles is handed over afterwards.
        shop._cardPurchaseShops = tiles;
        page.SetActive(false);
        Seconds(1.2f);        // the first video has loaded and the store is open
        page.SetActive(true); // the shop is entered
        Frames(2);
    }
    // Static because it is the constructor's default argument, evaluated before there is an
    // object. The store's price text differs from the authored "$4.99", so a test can tell which
    // of the two a label shows.
    static StoreStandInSettings Packs() {
        StoreStandInSettings s;
        s.products = {{"gem1000", {4.99, "4,99 €", "Pouch"}}};
        return s;
    }
    NodeHandle Tile(Node& page, PurchaseType type, float gems) {
        Node& tile = CreateRect(page, {"Tile"});
        Image& outer = CreateImage(tile, {{"_purchaseBtn"}});
        outer.GetNode().AddComponent<Button>();
        Image& inner = CreateImage(outer.GetNode(), {{"Inner"}});
        outer.GetNode().AddComponent<ButtonAnimation>(ButtonAnimationDef{inner.GetNode().Handle()});
        CardPurchaseShopDef def;
        def._amounGem = gems;
        def._purchaseBtn = outer.GetNode().Handle();
        // Ad tiles are given this price too, yet their price label shows the count of videos left.
        def._price = 4.99f;
        def._purchaseProductID = type == PurchaseType::Money ? "gem1000" : "";
        def._textAmountGem = CreateLabel(tile, {{"_textAmountGem"}}).GetNode().Handle();
        def._textPrice = CreateLabel(tile, {{"_textPrice"}}).GetNode().Handle();
        def._purchaseType = type;
        def._shop = page.Handle();
        def._textTitle = CreateLabel(tile, {{"_textTitle"}, "Free gems"}).GetNode().Handle();
        def._title = "Free gems";
        tile.AddComponent<CardPurchaseShop>(def);
        // The pack's price label is also handed to TxtPriceIap, which can put the store's price in
        // place of the authored one; ad tiles have no product to ask for.
        if (type == PurchaseType::Money)
            tile.AddComponent<TxtPriceIap>(TxtPriceIapDef{def._textPrice, "gem1000"});
        return tile.Handle();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(Frame);
    }
    // Adding a half before the cast rounds to the nearest frame, so a float product just under a
    // whole number does not lose one: 0.3 s gives 18 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    const CardPurchaseShopDef& Offer(size_t i) {
        return scene.Get(tiles[i])->GetComponent<CardPurchaseShop>()->Def();
    }
    // Calls the button component directly, so neither the page's layout nor a pointer position
    // matters.
    void Tap(size_t i) { scene.Get(Offer(i)._purchaseBtn)->GetComponent<Button>()->Click(); }
    std::string PriceText(size_t i) { return scene.Get(Offer(i)._textPrice)->GetComponent<Label>()->Text(); }
    std::string TitleText(size_t i) { return scene.Get(Offer(i)._textTitle)->GetComponent<Label>()->Text(); }
    bool Greyed(size_t i) {
        return scene.GetComponent<ButtonAnimation>(Offer(i)._purchaseBtn)->IsShownSpent();
    }
    // Parses the saved record afresh on each call, so it can differ from `data->Data.Gem` when a
    // save has not happened. A text that is not JSON throws and fails the test.
    float StoredGems() {
        return nlohmann::json::parse(scene.GetPrefs().GetString("datagame"))["Gem"].get<float>();
    }
};

TEST_F(ShopOfferTest, TwoAdGemRewardsPerWindowThenNothingUntilTheWindowHasPassed) {
    EXPECT_EQ(PriceText(0), "<sprite name=\"Ads\">2/2");
    Tap(0);
    // Of the 1.5 s, the video takes 1.0 and the delay 0.3, which leaves 0.2 for the dip.
    Seconds(1.5f); // the dip, the video, the 0.3 s before the reward
    EXPECT_EQ(data->Data.Gem, 30.0f);
    EXPECT_EQ(StoredGems(), 30.0f); // saved before the gems fly
    // The two ad offers share the count, and both say so.
    EXPECT_EQ(PriceText(0), "<sprite name=\"Ads\">1/2");
    EXPECT_EQ(PriceText(1), "<sprite name=\"Ads\">1/2");
    Seconds(2.0f);
    Tap(1);
    Seconds(1.5f);
    EXPECT_EQ(data->Data.Gem, 80.0f);
    EXPECT_EQ(PriceText(0), "<sprite name=\"Ads\">0/2");
    Seconds(2.0f);

    // A third tap in the same window. Half a second is past the dip and well inside a one-second
    // video, so an advertisement that had been started would still be showing at the check.
    Tap(0);
    Seconds(0.5f);
    EXPECT_FALSE(ads->IsShowingAd());
    Seconds(2.0f);
    EXPECT_EQ(data->Data.Gem, 80.0f); // the burst showed the gems; it added none
    // One minute more than the twelve-hour window. The next tap then pays 30 on top of 80, and the
    // count reads 1/2 because that tap has already used one of the new pair.
    clock->Advance(std::chrono::hours(12) + std::chrono::minutes(1));
    Tap(0);
    Seconds(1.5f);
    EXPECT_EQ(data->Data.Gem, 110.0f);
    EXPECT_EQ(PriceText(1), "<sprite name=\"Ads\">1/2");
}

TEST_F(ShopOfferTest, SpentAdOffersLookSpentAndCountDownToTheNextWindow) {
    for (size_t i : {0, 1}) {
        EXPECT_FALSE(Greyed(i));
        Tap(i);
        Seconds(3.5f); // the dip, the video, the reward and its burst
    }
    // Checked after both taps because the offers share one count: in the loop above, the second
    // offer is still not grey after the first was taken.
    for (size_t i : {0, 1}) {
        EXPECT_TRUE(Greyed(i)) << i;
        // The full twelve hours remain although seven seconds of frames have run, since the manual
        // clock has not moved.
        EXPECT_EQ(TitleText(i), "Next in 12h 0m") << i;
    }
    EXPECT_FALSE(Greyed(2)) << "a pack is never spent";
    // Leaves 90 seconds of the twelve hours, so the title shows minutes and seconds; ten seconds
    // later 80 remain, which is the "1:20" whose length is compared below.
    clock->Advance(std::chrono::hours(11) + std::chrono::minutes(58) + std::chrono::seconds(30));
    Frames(1);
    const std::string before = TitleText(0);
    clock->Advance(std::chrono::seconds(10));
    Frames(1);
    EXPECT_NE(TitleText(0), before) << "it ticks";
    EXPECT_EQ(TitleText(0).substr(0, 9), "Next in 1");
    EXPECT_EQ(TitleText(0).size(), std::string("Next in 1:20").size());
    clock->Advance(std::chrono::minutes(2));
    Frames(1);
    // The new window is taken while the shop is open: no tap needed to see the offers back.
    for (size_t i : {0, 1}) {
        EXPECT_FALSE(Greyed(i)) << i;
        EXPECT_EQ(TitleText(i), "Free gems") << i;
        EXPECT_EQ(PriceText(i), "<sprite name=\"Ads\">2/2") << i;
    }
    // The count in the player's data is back at zero too, so the labels are not merely redrawn.
    EXPECT_EQ(data->Data.CurrentGemGetByRewardAds, 0);
}

// Waits are rounded up, so a wait that is not over does not read as zero: 0.2 s gives "0:01". From
// an hour on the minutes are rounded up instead: 42123 s is 11 h 42 min 3 s and reads "11h 43m". A
// negative wait reads as zero.
TEST(ShopOfferWait, ReadsAsAPlayerReadsIt) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"},     {0.2, "0:01"},   {59, "0:59"},      {192, "3:12"},      {3599, "59:59"},
                 {3600, "1h 0m"}, {3601, "1h 1m"}, {43200, "12h 0m"}, {42123, "11h 43m"}, {-5, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(CardPurchaseShop::WaitText(c.seconds), c.text) << c.seconds;
}

TEST_F(ShopOfferTest, AnAdRewardWhoseSaveFailsAddsNothingAndTheOfferCanBeTakenAgain) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lb-shop-offer-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Prefs& prefs = scene.GetPrefs();
    prefs = Prefs::Open((folder / "prefs.json").string());
    // Puts a record with no gems in the file while saving still works, so the later checks have an
    // earlier state to compare with.
    data->SaveData();
    {
        LogCapture log;
        // With the hook answering false the write fails, which the log check below confirms.
        prefs.SetBeforeRenameHook([](const std::string&) { return false; });
        Tap(0);
        Seconds(1.5f);
        // What the screen shows is what a restart finds.
        EXPECT_EQ(data->Data.Gem, 0.0f);
        EXPECT_EQ(data->Data.CurrentGemGetByRewardAds, 0);
        EXPECT_EQ(PriceText(0), "<sprite name=\"Ads\">2/2");
        EXPECT_TRUE(log.Contains("could not be saved"));
    }
    // The folder comes back: a later write must not carry the refused gems.
    prefs.SetBeforeRenameHook({});
    prefs.SetInt("Rated", 1);
    EXPECT_EQ(StoredGems(), 0.0f);
    EXPECT_EQ(Prefs::Open((folder / "prefs.json").string()).GetString("datagame"),
              prefs.GetString("datagame"));
    Seconds(2.0f);
    Tap(0);
    Seconds(1.5f);
    EXPECT_EQ(data->Data.Gem, 30.0f);
    EXPECT_EQ(StoredGems(), 30.0f);
    // One video used, not two: the refused attempt did not cost the player a try.
    EXPECT_EQ(PriceText(0), "<sprite name=\"Ads\">1/2");
    std::filesystem::remove_all(folder);
}

TEST_F(ShopOfferTest, ADoubleTapOnAPackStartsOnePurchaseAndItsGemsAreSavedBeforeTheyFly) {
    EXPECT_EQ(PriceText(2), "4,99 €"); // the store's own price replaces the authored one
    LogCapture log;
    Tap(2);
    Seconds(0.3f);
    // Comes 0.3 s after the first tap, while that purchase is still under way, so it is answered
    // with the log line checked below.
    Tap(2);
    Seconds(0.3f);
    EXPECT_TRUE(log.Contains("Please wait, purchase in progress"));
    ASSERT_TRUE(store->IsSheetShown());
    store->Buy();
    // No frame runs between Buy and this check, so the gems are saved within the call itself, when
    // the burst has only just been switched on.
    EXPECT_EQ(StoredGems(), 1000.0f);
    EXPECT_TRUE(scene.Get(burst)->ActiveSelf());
    Seconds(3.0f);
    // Still 1000 once the burst is over: the second tap bought nothing and the flying gems added
    // nothing.
    EXPECT_EQ(data->Data.Gem, 1000.0f);
    EXPECT_FALSE(scene.Get(burst)->ActiveSelf());
}

// The same page over a store that is not available. The settings are changed in a lambda because
// the base constructor needs them before this class has a body to run.
struct ClosedStoreTest : ShopOfferTest {
    ClosedStoreTest()
        : ShopOfferTest([] {
              StoreStandInSettings s = Packs();
              s.available = false;
              return s;
          }()) {}
};

TEST_F(ClosedStoreTest, APackKeepsItsAuthoredPriceAndAsksTheStoreAgainNextTime) {
    EXPECT_EQ(PriceText(2), "$4.99");
    auto* price = scene.Get(tiles[2])->GetComponent<TxtPriceIap>();
    EXPECT_FALSE(price->initialized);
    Tap(2);
    Seconds(1.0f);
    // With the store open, the sheet is up within 0.6 s of the first tap; here a full second
    // passes without one.
    EXPECT_FALSE(store->IsSheetShown());
}

// The number is divided by `percent`, rounded to a whole and grouped by thousands, while the text
// around it stays: 150000 / 0.5 gives "Rp 300,000", 9.99 / 1 gives "10 / month", and 1.99 / 50 is
// about 0.04 and gives "$0".
TEST(TxtPriceIap, RemoveSpecialCharactersDividesTheNumberOfAPriceText) {
    struct Case {
        const char* priceCountry;
        const char* str;
        float percent;
        const char* expected;
    };
    for (const Case& c :
         {Case{"$1.99", "$1.99", 50.0f, "$0"}, Case{"Rp 150000", "150000", 0.5f, "Rp 300,000"},
          Case{"9.99 / month", "9.99", 1.0f, "10 / month"}}) {
        TxtPriceIap label;
        label.priceCountry = c.priceCountry;
        label.RemoveSpecialCharacters(c.str, c.percent);
        EXPECT_EQ(label.priceCountry, c.expected) << c.priceCountry;
    }
}

} // namespace
} // namespace lb::test
