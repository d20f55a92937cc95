#pragma once
// The platform store as the game sees it: a services core started with an environment name, then
// purchasing with a listener that hears about initialisation, purchases and failures on the main
// thread. Products are consumables. LocalStore is the stand-in that runs on this machine.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lb {

enum class ProductType { Consumable };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

/// "UserCancelled" and so on; nullopt for any other text.
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(const std::string& text);
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

/// Told to the store by ProcessPurchase: Complete lets it forget the purchase; Pending makes it
/// deliver the purchase again at the next start until ConfirmPendingPurchase.
enum class PurchaseProcessingResult { Complete, Pending };

struct Product {
    std::string definitionId;
    ProductType type = ProductType::Consumable;
    std::string title;
    std::string localizedPriceString; // as the store shows it, e.g. "$4.99"
    double localizedPrice = 0.0;      // in isoCurrencyCode
    std::string isoCurrencyCode;
    std::string transactionID; // of the purchase being delivered; empty otherwise
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

/// Handed to the listener once purchasing is initialised; valid while the store lives.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    /// The product with this definition id, or nullptr.
    virtual const Product* WithID(const std::string& id) const = 0;
    /// Answered later through ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnPurchaseFailed(const Product& product, const PurchaseFailureDescription& description) = 0;
};

class StoreClient {
public:
    virtual ~StoreClient() = default;
    /// Starts the services core; `done` gets nullopt or the error's message.
    virtual void InitializeServices(const std::string& environmentName,
                                    std::function<void(std::optional<std::string> error)> done) = 0;
    /// Declares the products and starts purchasing; the listener must outlive the store.
    virtual void InitializePurchasing(IStoreListener& listener,
                                      const std::vector<std::pair<std::string, ProductType>>& products) = 0;
};

} // namespace lb
