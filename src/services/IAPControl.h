#pragma once
// Gem packs from the platform's store: the three consumables, one purchase at a time, purchase revenue
// to the attribution client. A delivered purchase is granted here, and its gems are written in one
// write with its transaction id before the store is told it is complete; a save that fails leaves
// it with the store. So neither a quit at any moment, a failed save nor a purchase the store delivers
// again loses or doubles a paid pack. The store is the StoreClient component on the same node (the
// local stand-in in the game).

#include "config/Singleton.h"
#include "services/StoreClient.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lb {

class AttributionClient;

struct IAPControlDef {
    std::map<std::string, float> gemsOfProduct; // what each pack grants
    std::string environmentName = "production"; // of the services core
    std::string purchaseToken; // the attribution purchase event's token (a secret: never logged)
    std::shared_ptr<AttributionClient> attribution; // may be empty
};

/// Scene singleton. Hooks: Start runs the store start-up; everything after answers store callbacks.
/// Lifecycle: not initialised → initialising → ready (controller set) or failed (every purchase refused).
class IAPControl : public Singleton<IAPControl>, public IStoreListener {
public:
    static constexpr std::string_view TypeName = "IAPControl";
    /// The products, declared in this order.
    static constexpr std::array<const char*, 3> Products{"gem1000", "gem3050", "gem9500"};
    /// The stored preference with the transaction ids granted, newest last: a JSON list of texts.
    static constexpr const char* GrantedKey = "GrantedPurchases";
    /// How many of the newest ids it keeps (a few kilobytes at most).
    static constexpr size_t GrantedKept = 100;

    using SucceededEvent = std::function<void(const Product&)>;
    using FailedEvent = std::function<void(const Product&, PurchaseFailureReason)>;

    explicit IAPControl(IAPControlDef def = {}) : _def(std::move(def)) {}

    /// Never filled: every lookup yields 0.
    std::map<std::string, float> productPrices;
    IStoreController* controller = nullptr;
    bool m_PurchaseInProgress = false;
    SucceededEvent PurchasedSucceededEvent;
    FailedEvent PurchasedFailedEvent;

    /// Starts a purchase of `productId`; refused with a log line while one runs, before the store is
    /// ready, or for an unknown id. `succeededEvent` runs once the pack's gems are saved.
    void PurchaseButtonClick(const std::string& productId, SucceededEvent succeededEvent,
                             FailedEvent failedEvent);
    /// The store's product, or nullptr (with a warning).
    const Product* GetProduct(const std::string& productID, float& priceInUsd) const;
    const Product* GetProduct(const std::string& productID) const;
    /// The store start-up; run by Start.
    void Initialize();

    void OnInitialized(IStoreController& storeController) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) override;
    /// Grants the pack with its transaction id in one write and answers Complete once that is on disk;
    /// an id granted before is answered Complete alone; otherwise (no grant, no save) Pending.
    PurchaseProcessingResult ProcessPurchase(const Product& product) override;
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;
    void OnPurchaseFailed(const Product& product, const PurchaseFailureDescription& description) override;
    /// The attribution purchase event with the product's revenue.
    void OnIAPSuccess(const Product& product);

protected:
    void Start() override { Initialize(); }

private:
    StoreClient* Store() const;
    void Finish(const Product& product, PurchaseFailureReason reason);
    bool WasGranted(const std::string& transactionId);
    /// Ends the purchase a tile waits for, if any; its success runs for a saved grant only.
    void EndWaiting(const Product* granted);

    IAPControlDef _def;
};

} // namespace lb
