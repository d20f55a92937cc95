#pragma once
// The gem offers of the shop (content file shop.json): ad offers paid by a rewarded video and money
// offers sold as one of the store's packs, each with its gems, art and title, checked once at load.

#include <optional>
#include <string>
#include <vector>

namespace lb {

enum class PurchaseType { AdsReward = 0, Money = 1 };

struct ShopOffer {
    PurchaseType Type = PurchaseType::AdsReward;
    float AmountGem = 0.0f;
    float Price = 0.0f;    // money offers: the price shown until the store names its own
    std::string ProductId; // money offers: one of IAPControl::Products
    std::string Title;
    std::string Art; // sprite of the offer's gems
    std::string Tag; // a ribbon over the tile ("Best value"); may be empty
};

struct ShopContent {
    std::vector<ShopOffer> Offers; // in the order the page shows them
};

inline constexpr const char* ShopFile = "shop.json";

/// Loads and checks `folder`/shop.json. On a fault: nullopt and `error` names the file and field.
std::optional<ShopContent> LoadShopContent(const std::string& folder, std::string& error);

} // namespace lb
