#include "ServicesFixture.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/Prefs.h"
#include "services/IAPControl.h"
#include "services/LocalStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace lb::test {
namespace {

namespace fs = std::filesystem;

// Prices live here, on the store's side; how many gems a pack grants is given to IAPControl
// separately. The two are joined by product id, so an id has to match in both.
StoreStandInSettings ThreePacks() {
    StoreStandInSettings s;
    s.products = {{"gem1000", {4.99, "$4.99", "Pouch"}},
                  {"gem3050", {14.99, "$14.99", "Chest"}},
                  {"gem9500", {39.99, "$39.99", "Vault"}}};
    return s;
}

/// The store stand-in with its books in a scratch folder, and the IAPControl beside it.
struct PurchaseTest : ServicesFixture {
    // The test name is part of the path as well as the process id, so neither parallel processes
    // nor two tests of one process share books.
    fs::path folder =
        fs::temp_directory_path() / ("lb-store-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
    // Both stay null until Open, which gives a test the chance to write books or preferences
    // first.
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
    // Purchases pending in the books are delivered during the frames run here, so their gems are
    // already granted when Open returns.
    void Open(StoreStandInSettings settings = ThreePacks()) {
        store = &CreateLocalStore(scene, settings, Books());
        iap = &store->GetNode().AddComponent<IAPControl>(IAPControlDef{
            {{"gem1000", 1000}, {"gem3050", 3050}, {"gem9500", 9500}}, "production", "tok123", attribution});
        Frames(3); // services core, then purchasing
    }
    // This only brings up the sheet. The test then calls store->Buy() or store->Cancel() to end
    // the purchase, and until then neither callback has run.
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
    // With the sheet up nothing has been paid, so the success callback must not have run yet.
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
    // Books that start out empty number their transactions from 1. The same id marks a purchase as
    // granted, so it has to be the store's own.
    EXPECT_EQ(paid.transactionId, "local-1");
}

TEST_F(PurchaseTest, ASecondTapWhileOneRunsIsRefused) {
    Open();
    LogCapture log;
    Buy("gem1000");
    Buy("gem9500");
    EXPECT_TRUE(log.Contains("Please wait, purchase in progress"));
    // The sheet still belongs to the first tap: confirming it grants 1000 gems, not the 9500 of
    // the refused pack.
    store->Buy();
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(data->Data.Gem, 1000.0f);
    Buy("gem1000"); // the next one is taken again
    EXPECT_TRUE(store->IsSheetShown());
}

// One store serves all four cases, so each case also depends on the one before: had a failure left
// the purchase in progress, the next Buy would be refused and failures would stay empty.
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
        // Opened in the first pass only. Later passes change the live settings through Settings(),
        // which the store consults when the purchase is made.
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

// Transaction local-7 is on the books when the game starts, so it is delivered without a tap. The
// numbering also goes on from the books: the next purchase is local-8, so it can't be mistaken for
// one already granted.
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

/// One start of the game on the scratch folder's files, as the player's machine runs it: preferences
/// and the store's books both on disk, so that a test can stand for a kill by leaving files as a kill
/// at some moment leaves them, and start again.
struct GameRun {
    Scene scene;
    DataManager* data = nullptr;
    LocalStore* store = nullptr;
    IAPControl* iap = nullptr;
    int succeeded = 0;

    // Preferences are set before any component exists, and DataManager is registered before the
    // store is created, so a pending purchase delivered in the three frames finds the stored
    // wallet and the record of earlier grants.
    explicit GameRun(const fs::path& folder) {
        scene.SetPrefs(Prefs::Open((folder / "prefs.json").string()));
        Node& node = scene.CreateNode("DataManager");
        data = &node.AddComponent<DataManager>();
        SceneReferences::Instance(scene).DataManager = node.Handle();
        store = &CreateLocalStore(scene, ThreePacks(), (folder / "store.json").string());
        iap = &store->GetNode().AddComponent<IAPControl>(IAPControlDef{
            {{"gem1000", 1000}, {"gem3050", 3050}, {"gem9500", 9500}}, "production", "tok", {}});
        for (int i = 0; i < 3; ++i)
            scene.RunFrame(Frame);
    }
    // Unlike the fixture's Buy, this one also confirms the sheet. No failure callback is given, so
    // a purchase that did not go through shows as succeeded staying 0.
    void Buy(const std::string& id) {
        iap->PurchaseButtonClick(
            id, [this](const Product&) { ++succeeded; }, nullptr);
        store->Buy();
    }
    // Opens the preferences file anew instead of asking the scene, since the values in memory
    // could differ from what the next start will read.
    float StoredGems() {
        return nlohmann::json::parse(Prefs::Open(scene.GetPrefs().Path()).GetString("datagame"))["Gem"]
            .get<float>();
    }
};

// Counts lines, not occurrences: a line holding the fragment twice counts once. Tests use it where
// a message must appear exactly once, which Contains can't tell.
size_t LinesWith(const LogCapture& log, std::string_view fragment) {
    return static_cast<size_t>(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

// Each case plays a whole purchase, then puts the files back to the chosen moment. With no grant
// saved, the next start grants the pack; with the grant saved but the store not told, it
// recognises local-1 and adds nothing; with both done, nothing is pending. The fourth combination,
// store told but grant not saved, is the one that saving first rules out: the pack would be lost.
TEST_F(PurchaseTest, AKillAtAnyMomentOfAPurchaseLeavesThePackGrantedOnce) {
    const std::string pendingBooks =
        R"({"nextTransaction": 2, "pending": [{"transactionId": "local-1", "productId": "gem1000"}]})";
    struct Case {
        const char* moment;
        bool prefsWritten; // the preferences file has the grant
        bool storeTold;    // the store's books have the purchase complete
    };
    for (const Case& c :
         {Case{"after the store took the money", false, false},
          Case{"after the grant was saved", true, false}, Case{"after the store was told", true, true}}) {
        SCOPED_TRACE(c.moment);
        // A clean folder makes the purchase of each pass local-1 again, the id that pendingBooks
        // names.
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            // This run has to be over before its files are changed, so that it can't write to them
            // afterwards.
            GameRun first(folder);
            first.Buy("gem1000");
            ASSERT_EQ(first.succeeded, 1);
        }
        if (!c.prefsWritten) fs::remove(folder / "prefs.json"); // it had no file before the purchase
        if (!c.storeTold) {
            ASSERT_TRUE(WriteFileAtomically(Books(), pendingBooks, nullptr));
        }
        LogCapture log;
        {
            GameRun again(folder);
            EXPECT_EQ(again.data->Data.Gem, 1000.0f);
            EXPECT_EQ(again.StoredGems(), 1000.0f);
            EXPECT_EQ(again.store->PendingCount(), 0u) << "the store is told it is complete";
            EXPECT_EQ(again.succeeded, 0);
        }
        // The message belongs to the middle case alone, where a delivery meets a grant already
        // saved.
        EXPECT_EQ(LinesWith(log, "was granted before"), c.prefsWritten && !c.storeTold ? 1u : 0u);
        GameRun third(folder);
        EXPECT_EQ(third.data->Data.Gem, 1000.0f) << "and nothing comes again";
    }
}

TEST_F(PurchaseTest, APurchaseWhoseSaveFailsStaysWithTheStoreAndIsGrantedAtTheNextStart) {
    {
        GameRun run(folder);
        // A hook that returns false makes the save fail before the new file takes the old one's
        // place. It is set on the preferences only, so the store's books are still written and
        // keep local-1 as pending.
        run.scene.GetPrefs().SetBeforeRenameHook([](const std::string&) { return false; });
        LogCapture log;
        run.Buy("gem3050");
        EXPECT_EQ(run.data->Data.Gem, 0.0f) << "the wallet shown is the wallet stored";
        EXPECT_EQ(run.succeeded, 0) << "no gems fly into the wallet";
        EXPECT_EQ(run.store->PendingCount(), 1u) << "the store is not told it is complete";
        EXPECT_FALSE(run.iap->m_PurchaseInProgress);
        EXPECT_TRUE(log.Contains("Could not save preferences"));
        EXPECT_EQ(LinesWith(log, "The purchase of gem3050 (local-1) could not be saved"), 1u);
        // The folder comes back before the run ends; a later save must not carry the grant's record
        // without its gems.
        run.scene.GetPrefs().SetBeforeRenameHook({});
        run.data->SaveData();
        ASSERT_TRUE(run.scene.GetPrefs().LastSaveSucceeded());
    }
    // The pending entry brings the purchase back. Had the later save listed local-1 as granted,
    // this start would skip it and the player would have paid for nothing.
    GameRun again(folder);
    EXPECT_EQ(again.data->Data.Gem, 3050.0f);
    EXPECT_EQ(again.StoredGems(), 3050.0f);
    EXPECT_EQ(again.store->PendingCount(), 0u);
}

TEST_F(PurchaseTest, APendingPurchaseThatCannotBeReadIsKeptOnTheBooks) {
    // The id is a number where text is expected. This entry comes first in the list, so the test
    // also shows that the readable one behind it is still reached.
    const nlohmann::json unreadable = {{"transactionId", 7}, {"productId", "gem9500"}};
    const nlohmann::json books = {
        {"nextTransaction", 8},
        {"pending", {unreadable, {{"transactionId", "local-6"}, {"productId", "gem1000"}}}}};
    ASSERT_TRUE(WriteFileAtomically(Books(), books.dump(), nullptr));
    LogCapture log;
    Open();
    EXPECT_EQ(LinesWith(log, Books()), 1u);
    EXPECT_TRUE(log.Contains("\"transactionId\" that is not a text")) << "the line names the field";
    EXPECT_EQ(data->Data.Gem, 1000.0f) << "the readable one is delivered";
    Buy("gem3050");
    store->Buy(); // the books are written again
    // The rewritten books must hold the unreadable entry unchanged, number included. The two
    // readable purchases, local-6 and the new one, are gone, so PendingCount comes to 1.
    const auto after = nlohmann::json::parse(*ReadWholeFile(Books()));
    EXPECT_EQ(after["pending"], nlohmann::json::array({unreadable}));
    EXPECT_EQ(store->PendingCount(), 1u);
}

TEST_F(PurchaseTest, TheRecordOfGrantedPurchasesKeepsOnlyTheNewest) {
    // The record starts out full, from old-0 upwards. One more grant pushes out the oldest, so
    // old-1 leads, local-1 closes the list and its length is unchanged.
    nlohmann::json granted = nlohmann::json::array();
    for (size_t i = 0; i < IAPControl::GrantedKept; ++i)
        granted.push_back("old-" + std::to_string(i));
    scene.GetPrefs().SetString(IAPControl::GrantedKey, granted.dump());
    Open();
    Buy("gem1000");
    store->Buy();
    const auto kept = nlohmann::json::parse(scene.GetPrefs().GetString(IAPControl::GrantedKey));
    ASSERT_EQ(kept.size(), IAPControl::GrantedKept);
    EXPECT_EQ(kept.front(), "old-1");
    EXPECT_EQ(kept.back(), "local-1");
    EXPECT_EQ(data->Data.Gem, 1000.0f);
}

TEST_F(PurchaseTest, AServicesCoreThatFailsToStartIsLoggedAndTheStoreStillSells) {
    StoreStandInSettings settings = ThreePacks();
    // The failure concerns the services core alone. The purchasing step after it must still run
    // within the frames of Open, or the purchase below would be refused.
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
        // Availability is read as the store starts up, so each case builds its own scene and store
        // instead of using the fixture's. The log is captured before the store exists, to take in
        // its start-up lines too.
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
        // A refusal must not leave the control marked as busy, since no sheet is up that could end
        // the purchase.
        EXPECT_FALSE(control.m_PurchaseInProgress);
        EXPECT_EQ(log.Contains("Billing disabled!"), !c.available);
    }
    EXPECT_EQ(succeeded, 0);
}

} // namespace
} // namespace lb::test
