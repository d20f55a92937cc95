#include "services/IAPControl.h"

#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/files/Prefs.h"
#include "save/DataManager.h"
#include "services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace lb {

StoreClient* IAPControl::Store() const {
    return GetNode().GetComponent<StoreClient>();
}

void IAPControl::Initialize() {
    StoreClient* store = Store();
    if (!store) return;
    // An error is logged but does not stop the sequence: the products are registered either way.
    store->InitializeServices(_def.environmentName, [this](std::optional<std::string> error) {
        if (error) Log::Error("An error occurred during services initialization. {}", *error);
        std::vector<std::pair<std::string, ProductType>> products;
        for (const char* id : Products)
            products.emplace_back(id, ProductType::Consumable);
        // Looked up again, not captured, because the callback may run after Initialize has
        // returned.
        if (StoreClient* s = Store()) s->InitializePurchasing(*this, products);
    });
}

void IAPControl::OnInitialized(IStoreController& storeController) {
    Log::Warning("Initializing IAP!");
    // Only the address is kept, so the controller must outlive its use here. While it is null,
    // purchases and lookups are refused.
    controller = &storeController;
}

void IAPControl::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Info("Billing failed to initialize!");
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        Log::Info("Billing disabled!");
        break;
    case InitializationFailureReason::NoProductsAvailable:
        Log::Info("No products available for purchase!");
        break;
    case InitializationFailureReason::AppNotKnown:
        Log::Error("Is your App correctly uploaded on the relevant publisher console?");
        break;
    }
}

void IAPControl::OnInitializeFailed(InitializationFailureReason /*reason*/, const std::string& /*message*/) {}

void IAPControl::PurchaseButtonClick(const std::string& productId, SucceededEvent succeededEvent,
                                     FailedEvent failedEvent) {
    // A click refused here or by the two checks below runs neither callback; the caller sees only
    // a log line. The purchase already under way keeps its own callbacks.
    if (m_PurchaseInProgress) {
        Log::Info("Please wait, purchase in progress");
        return;
    }
    if (!controller) {
        Log::Error("Purchasing is not initialized");
        return;
    }
    const Product* product = controller->WithID(productId);
    if (!product) {
        Log::Error("No product has id {}", productId);
        return;
    }
    // The flag and callbacks are set before InitiatePurchase, since a store may answer inside that
    // call and the answer would otherwise find nobody waiting.
    m_PurchaseInProgress = true;
    PurchasedSucceededEvent = std::move(succeededEvent);
    PurchasedFailedEvent = std::move(failedEvent);
    controller->InitiatePurchase(*product);
    if (_def.attribution) _def.attribution->TrackEvent({_def.purchaseToken, std::nullopt, {}, {}, {}});
}

namespace {

// The ids granted, oldest first. An edited value that is not a list of texts is reported and kept
// aside (in the caller's batch, before the value is rewritten); what texts it holds still count.
std::vector<std::string> ReadGranted(Prefs& prefs, bool keepAside) {
    const std::string text = prefs.GetString(IAPControl::GrantedKey);
    if (text.empty()) return {};
    const nlohmann::json ids = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> granted;
    if (ids.is_array())
        for (const nlohmann::json& id : ids)
            if (id.is_string()) granted.push_back(id.get<std::string>());
    if (keepAside && (!ids.is_array() || granted.size() != ids.size())) {
        const std::string aside = std::string(IAPControl::GrantedKey) + ".unreadable";
        Log::Error("Preference \"{}\" is not a list of transaction ids: {}; kept it under \"{}\"",
                   IAPControl::GrantedKey, text, aside);
        prefs.SetString(aside, text);
    }
    return granted;
}

} // namespace

bool IAPControl::WasGranted(const std::string& transactionId) {
    if (transactionId.empty()) return false;
    const std::vector<std::string> granted = ReadGranted(GetScene().GetPrefs(), false);
    return std::find(granted.begin(), granted.end(), transactionId) != granted.end();
}

PurchaseProcessingResult IAPControl::ProcessPurchase(const Product& product) {
    // Granted before and not yet forgotten by the store: its revenue was reported then.
    if (WasGranted(product.transactionID)) {
        Log::Warning("Purchase {} of {} was granted before; told the store it is complete",
                     product.transactionID, product.definitionId);
        EndWaiting(nullptr);
        return PurchaseProcessingResult::Complete;
    }
    OnIAPSuccess(product);
    const auto grant = _def.gemsOfProduct.find(product.definitionId);
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    auto* data = refs.Find<DataManager>();
    // Unknown to this version, or nowhere to put it: the store keeps it for a later start.
    if (grant == _def.gemsOfProduct.end() || !data) {
        Log::Warning("A purchase of {} grants nothing here; left pending with the store",
                     product.definitionId);
        EndWaiting(nullptr);
        return PurchaseProcessingResult::Pending;
    }
    const float before = data->Data.Gem;
    bool saved = false;
    {
        // The gems and the id that says they were given reach the disk together or not at all.
        Prefs& prefs = GetScene().GetPrefs();
        Prefs::Batch together(prefs, Prefs::Batch::OnFailure::Undo);
        if (!product.transactionID.empty()) {
            std::vector<std::string> granted = ReadGranted(prefs, true);
            granted.push_back(product.transactionID);
            // The store asks again only about purchases it was not told are complete, which it is
            // told right after this write; the oldest ids are long past asking.
            if (granted.size() > GrantedKept)
                granted.erase(granted.begin(), granted.end() - static_cast<std::ptrdiff_t>(GrantedKept));
            prefs.SetString(GrantedKey, nlohmann::json(granted).dump());
        }
        data->IncreaseGem(grant->second);
        data->SaveData();
        saved = together.Commit();
    }
    if (!saved) {
        // What the screen shows is what a restart finds; the store delivers the purchase again then.
        data->SetGem(before);
        Log::Error("The purchase of {} ({}) could not be saved: no gems were added, and the store delivers "
                   "it again at the next start",
                   product.definitionId, product.transactionID);
        EndWaiting(nullptr);
        return PurchaseProcessingResult::Pending;
    }
    EndWaiting(&product);
    return PurchaseProcessingResult::Complete;
}

// A purchase delivered again at start-up is no answer to the one a tile may be waiting for; only a
// grant that was saved runs the tile's success.
void IAPControl::EndWaiting(const Product* granted) {
    if (!m_PurchaseInProgress) return;
    m_PurchaseInProgress = false;
    PurchasedFailedEvent = nullptr;
    if (SucceededEvent succeeded = std::exchange(PurchasedSucceededEvent, nullptr); succeeded && granted)
        succeeded(*granted);
}

void IAPControl::OnIAPSuccess(const Product& product) {
    if (!_def.attribution) return;
    // The braces fill AttributionEvent by position, so these values must follow the order of its
    // fields. The price is in the currency named by the code after it.
    AttributionEvent event{_def.purchaseToken,
                           product.localizedPrice,
                           product.isoCurrencyCode,
                           {{"product_id", product.definitionId}},
                           product.transactionID};
    _def.attribution->TrackEvent(event);
}

// Common end of both failure forms. The flag and both callbacks are reset before failed is called,
// so it may retry at once. With no callback waiting, only the reset happens.
void IAPControl::Finish(const Product& product, PurchaseFailureReason reason) {
    m_PurchaseInProgress = false;
    PurchasedSucceededEvent = nullptr;
    if (FailedEvent failed = std::exchange(PurchasedFailedEvent, nullptr)) failed(product, reason);
}

void IAPControl::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    Finish(product, reason);
}

// Some stores report failures only in this form: it must end the purchase too, or every later tap
// would be refused until a restart.
void IAPControl::OnPurchaseFailed(const Product& product, const PurchaseFailureDescription& description) {
    Finish(product, description.reason);
}

const Product* IAPControl::GetProduct(const std::string& productID, float& priceInUsd) const {
    const auto price = productPrices.find(productID);
    // The price comes from productPrices alone, not from the store: an unlisted id gives 0, and a
    // listed one sets its price even when the returned product is null.
    priceInUsd = price == productPrices.end() ? 0.0f : price->second;
    return GetProduct(productID);
}

// Null means either that the store is not ready or that it does not know the id; the log line
// tells which. Callers must test for it.
const Product* IAPControl::GetProduct(const std::string& productID) const {
    if (!controller) {
        Log::Warning("Purchasing is not initialized");
        return nullptr;
    }
    const Product* product = controller->WithID(productID);
    if (!product) Log::Warning("No product has id {}", productID);
    return product;
}

} // namespace lb
