#include "ServicesFixture.h"

#include "platform/files/AtomicFile.h"
#include "services/IAPControl.h"
#include "services/LocalStore.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

namespace lb::test {
namespace {

namespace fs = std::filesystem;

StoreStandInSettings ThreePacks() {
    StoreStandInSettings s;
    s.products = {{"gem1000", {4.99, "$4.99", "Pouch"}},
                  {"gem3050", {14.99, "$14.99", "Chest"}},
                  {"gem9500", {39.99, "$39.99", "Vault"}}};
    return s;
}

/// The store stand-in with its books in a scratch folder, and the IAPControl beside it.
struct PurchaseTest : ServicesFixture {
    fs::path folder =
        fs::temp_directory_path() / ("lb-store-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
    LocalStore* store = nullptr;
    IAPControl* iap = nullptr;
    int succeeded = 0;
    std::vector<PurchaseFailureReason> failures;

    PurchaseTest() {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~PurchaseTest() override { fs::remove_all(folder); }

    std::string Books() const { return (folder / "store.json").string(); }
    void Open(StoreStandInSettings settings = ThreePacks()) {
        store = &CreateLocalStore(scene, settings, Books());
        iap = &store->GetNode().AddComponent<IAPControl>(IAPControlDef{
            {{"gem1000", 1000}, {"gem3050", 3050}, {"gem9500", 9500}}, "production", "tok123", attribution});
        Frames(3); // services core, then purchasing
    }
    void Buy(const std::string& id) {
        iap->PurchaseButtonClick(
            id, [this](const Product&) { ++succeeded; },
            [this](const Product&, PurchaseFailureReason r) { failures.push_back(r); });
    }
    /// The gems of the record as stored, which is what a quit leaves.
    float StoredGems() {
        return nlohmann::json::parse(scene.GetPrefs().GetString("datagame"))["Gem"].get<float>();
    }
};

TEST_F(PurchaseTest, APackIsGrantedAndSavedBeforeTheStoreHearsItIsComplete) {
    Open();
    Buy("gem3050");
    ASSERT_TRUE(store->IsSheetShown());
    EXPECT_EQ(succeeded, 0);
    store->Buy();
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(data->Data.Gem, 3050.0f);
    EXPECT_EQ(StoredGems(), 3050.0f);
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_FALSE(iap->m_PurchaseInProgress);
    // One event when the purchase starts, without revenue; one with the store's figures when it lands.
    ASSERT_EQ(attribution->events.size(), 2u);
    EXPECT_EQ(attribution->events[0].token, "tok123");
    EXPECT_FALSE(attribution->events[0].revenue.has_value());
    const AttributionEvent& paid = attribution->events[1];
    EXPECT_EQ(paid.revenue, 14.99);
    EXPECT_EQ(paid.currency, "USD");
    EXPECT_EQ(paid.partnerParameters,
              (std::vector<std::pair<std::string, std::string>>{{"product_id", "gem3050"}}));
    EXPECT_EQ(paid.transactionId, "local-1");
}

TEST_F(PurchaseTest, ASecondTapWhileOneRunsIsRefused) {
    Open();
    LogCapture log;
    Buy("gem1000");
    Buy("gem9500");
    EXPECT_TRUE(log.Contains("Please wait, purchase in progress"));
    store->Buy();
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(data->Data.Gem, 1000.0f);
    Buy("gem1000"); // the next one is taken again
    EXPECT_TRUE(store->IsSheetShown());
}

TEST_F(PurchaseTest, EveryFailureFormEndsThePurchase) {
    struct Case {
        const char* injected; // "" : the player cancels on the sheet
        bool withDescription;
        PurchaseFailureReason reported;
    };
    for (const Case& c : {Case{"", false, PurchaseFailureReason::UserCancelled},
                          Case{"PaymentDeclined", false, PurchaseFailureReason::PaymentDeclined},
                          Case{"PaymentDeclined", true, PurchaseFailureReason::PaymentDeclined},
                          Case{"", true, PurchaseFailureReason::UserCancelled}}) {
        SCOPED_TRACE(std::string(c.injected) + (c.withDescription ? " with a description" : ""));
        if (!store) Open();
        store->Settings().purchaseFailure = c.injected;
        store->Settings().failureWithDescription = c.withDescription;
        failures.clear();
        Buy("gem1000");
        if (std::string(c.injected).empty())
            store->Cancel();
        else
            store->Buy();
        EXPECT_EQ(failures, std::vector<PurchaseFailureReason>{c.reported});
        EXPECT_FALSE(iap->m_PurchaseInProgress);
        EXPECT_EQ(data->Data.Gem, 0.0f);
    }
    EXPECT_EQ(succeeded, 0);
}

TEST_F(PurchaseTest, APurchaseNeverReportedCompleteIsDeliveredAgainAndGrantedOnce) {
    // Paid for, then the game ended before it had granted the pack.
    ASSERT_TRUE(WriteFileAtomically(
        Books(),
        R"({"nextTransaction": 8, "pending": [{"transactionId": "local-7", "productId": "gem9500"}]})",
        nullptr));
    Open();
    EXPECT_EQ(StoredGems(), 9500.0f);
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_EQ(succeeded, 0); // nobody was waiting for it
    const auto books = nlohmann::json::parse(*ReadWholeFile(Books()));
    EXPECT_TRUE(books["pending"].empty());
    Buy("gem1000");
    store->Buy();
    EXPECT_EQ(attribution->events.back().transactionId, "local-8");
}

TEST_F(PurchaseTest, AServicesCoreThatFailsToStartIsLoggedAndTheStoreStillSells) {
    StoreStandInSettings settings = ThreePacks();
    settings.servicesFailure = "no network";
    LogCapture log;
    Open(settings);
    EXPECT_TRUE(log.Contains("An error occurred during services initialization. no network"));
    Buy("gem1000");
    store->Buy();
    EXPECT_EQ(data->Data.Gem, 1000.0f);
}

TEST_F(PurchaseTest, RefusedPurchasesSayWhyAndRunNothing) {
    struct Case {
        bool available;
        const char* product;
        const char* line;
    };
    for (const Case& c : {Case{false, "gem1000", "Purchasing is not initialized"},
                          Case{true, "gem42", "No product has id gem42"}}) {
        Scene fresh;
        StoreStandInSettings settings = ThreePacks();
        settings.available = c.available;
        LogCapture log;
        LocalStore& s = CreateLocalStore(fresh, settings, "");
        IAPControl& control = s.GetNode().AddComponent<IAPControl>();
        for (int i = 0; i < 3; ++i)
            fresh.RunFrame(Frame);
        control.PurchaseButtonClick(
            c.product, [this](const Product&) { ++succeeded; }, nullptr);
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_FALSE(s.IsSheetShown());
        EXPECT_FALSE(control.m_PurchaseInProgress);
        EXPECT_EQ(log.Contains("Billing disabled!"), !c.available);
    }
    EXPECT_EQ(succeeded, 0);
}

} // namespace
} // namespace lb::test
