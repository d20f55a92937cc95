#pragma once
// The store's local stand-in. Purchasing answers a frame after it is asked; a purchase opens the
// store's own confirmation sheet (Buy or Cancel) above the game, and Buy delivers the purchase, or
// the failure the settings inject. A delivered purchase stays on the store's books (store.json in
// the data folder) until the game reports it complete, and is delivered again at the next start
// until then, as real stores do with consumables.

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "services/ServiceSettings.h"
#include "services/StoreClient.h"

#include <optional>
#include <string>
#include <vector>

namespace lb {

class Scene;

struct LocalStoreDef {
    NodeHandle _sheet;     // the confirmation sheet (with its dimmed backdrop)
    NodeHandle _textTitle; // the product's title
    NodeHandle _textPrice; // its price text
    NodeHandle _buyBtn;
    NodeHandle _cancelBtn;
    StoreStandInSettings settings;
    std::string booksPath; // "": the books are kept in memory only
};

/// On the store canvas, beside the IAPControl. Main thread only.
class LocalStore : public Component, public StoreClient, public IStoreController {
public:
    explicit LocalStore(LocalStoreDef def = {}) : _def(std::move(def)) {}

    void InitializeServices(const std::string& environmentName,
                            std::function<void(std::optional<std::string> error)> done) override;
    void InitializePurchasing(IStoreListener& listener,
                              const std::vector<std::pair<std::string, ProductType>>& products) override;
    const Product* WithID(const std::string& id) const override;
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;

    /// The sheet's two buttons.
    void Buy();
    void Cancel();
    bool IsSheetShown() const { return _asked.has_value(); }
    StoreStandInSettings& Settings() { return _def.settings; }
    /// Transactions delivered and not yet reported complete, with records on the books that cannot be read.
    size_t PendingCount() const { return _pending.size(); }

protected:
    void Awake() override;

private:
    struct Pending {
        std::string transactionId;
        std::string productId;
        std::string unreadable; // the record as read when it is not one: kept, never delivered
    };
    void Deliver(Product product);
    void Fail(const Product& product, PurchaseFailureReason reason);
    void ShowSheet(bool shown) const;
    void ReadBooks();
    void WriteBooks() const;

    LocalStoreDef _def;
    IStoreListener* _listener = nullptr;
    std::vector<Product> _products;
    std::optional<std::string> _asked; // the product whose sheet is open
    std::vector<Pending> _pending;
    int _nextTransaction = 1;
};

/// Builds the store canvas (above the game and its advertisements) with the sheet, and the stand-in
/// on its root; the IAPControl goes on the same node.
LocalStore& CreateLocalStore(Scene& scene, const StoreStandInSettings& settings,
                             const std::string& booksPath);

} // namespace lb
