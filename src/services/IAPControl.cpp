#include "services/IAPControl.h"

#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "save/DataManager.h"
#include "services/AnalyticsService.h"

#include <utility>

namespace lb {

StoreClient* IAPControl::Store() const {
    return GetNode().GetComponent<StoreClient>();
}

void IAPControl::Initialize() {
    StoreClient* store = Store();
    if (!store) return;
    store->InitializeServices(_def.environmentName, [this](std::optional<std::string> error) {
        if (error) Log::Error("An error occurred during services initialization. {}", *error);
        std::vector<std::pair<std::string, ProductType>> products;
        for (const char* id : Products)
            products.emplace_back(id, ProductType::Consumable);
        if (StoreClient* s = Store()) s->InitializePurchasing(*this, products);
    });
}

void IAPControl::OnInitialized(IStoreController& storeController) {
    Log::Warning("Initializing IAP!");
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
    m_PurchaseInProgress = true;
    PurchasedSucceededEvent = std::move(succeededEvent);
    PurchasedFailedEvent = std::move(failedEvent);
    controller->InitiatePurchase(*product);
    if (_def.attribution) _def.attribution->TrackEvent({_def.purchaseToken, std::nullopt, {}, {}, {}});
}

PurchaseProcessingResult IAPControl::ProcessPurchase(const Product& product) {
    OnIAPSuccess(product);
    const auto grant = _def.gemsOfProduct.find(product.definitionId);
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    auto* data = refs.Find<DataManager>();
    // Unknown to this version, or nowhere to put it: the store keeps it for a later start.
    const bool granted = grant != _def.gemsOfProduct.end() && data;
    if (granted) {
        data->IncreaseGem(grant->second);
        data->SaveData();
    } else {
        Log::Warning("A purchase of {} grants nothing here; left pending with the store",
                     product.definitionId);
    }
    // A purchase delivered again at start-up is no answer to the one a tile may be waiting for.
    if (m_PurchaseInProgress) {
        m_PurchaseInProgress = false;
        PurchasedFailedEvent = nullptr;
        if (SucceededEvent succeeded = std::exchange(PurchasedSucceededEvent, nullptr); succeeded && granted)
            succeeded(product);
    }
    return granted ? PurchaseProcessingResult::Complete : PurchaseProcessingResult::Pending;
}

void IAPControl::OnIAPSuccess(const Product& product) {
    if (!_def.attribution) return;
    AttributionEvent event{_def.purchaseToken,
                           product.localizedPrice,
                           product.isoCurrencyCode,
                           {{"product_id", product.definitionId}},
                           product.transactionID};
    _def.attribution->TrackEvent(event);
}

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
    priceInUsd = price == productPrices.end() ? 0.0f : price->second;
    return GetProduct(productID);
}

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
