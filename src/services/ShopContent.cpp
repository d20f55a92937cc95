/*
 * Turns the shop file into a checked list of offers. LoadShopContent hands ParseShop to the shared
 * content loader, and ParseShop reads each offer through a reader that knows its path, so a fault
 * can be reported by field. Rules that span offers or depend on the store's product list are
 * checked here as well.
 */
#include "services/ShopContent.h"

#include "config/ContentReader.h"
#include "services/IAPControl.h"

#include <algorithm>
#include <stdexcept>

namespace lb {
namespace {

using content_reader::Fail;
using content_reader::Index;
using content_reader::Obj;
using nlohmann::json;

constexpr std::pair<std::string_view, PurchaseType> TypeNames[] = {{"AdsReward", PurchaseType::AdsReward},
                                                                   {"Money", PurchaseType::Money}};

ShopContent ParseShop(const json& doc) {
    Obj o(doc, "");
    ShopContent c;
    const json& offers = o.List("Offers", 1);
    // Product ids of the money offers read so far, kept only to detect a repeat.
    std::vector<std::string> products;
    for (size_t i = 0; i < offers.size(); ++i) {
        const std::string path = Index("Offers", i);
        Obj e(offers[i], path);
        ShopOffer offer;
        offer.Type = e.Enum("Type", TypeNames);
        offer.AmountGem = e.Positive("AmountGem");
        offer.Title = e.Name("Title");
        offer.Art = e.Name("Art");
        offer.Tag = e.Text("Tag", "");
        // Ad offers skip this block, keeping a price of 0 and an empty product id, and several of
        // them may coexist.
        if (offer.Type == PurchaseType::Money) {
            offer.Price = e.Positive("Price");
            offer.ProductId = e.Text("ProductId");
            // The id is checked against the list in IAPControl, but the message spells the packs
            // out, so a change to that list needs the text updated too.
            const auto& known = IAPControl::Products;
            if (std::find(known.begin(), known.end(), offer.ProductId) == known.end())
                Fail(e.PathOf("ProductId"), "must be one of the store's packs: gem1000, gem3050, gem9500");
            // The purchase grants by product: two offers of one pack could not both be right.
            if (std::find(products.begin(), products.end(), offer.ProductId) != products.end())
                Fail(e.PathOf("ProductId"), "is sold by an earlier offer already");
            products.push_back(offer.ProductId);
        }
        c.Offers.push_back(std::move(offer));
    }
    return c;
}

} // namespace

std::optional<ShopContent> LoadShopContent(const std::string& folder, std::string& error) {
    return content_reader::LoadFile(folder, ShopFile, ParseShop, error);
}

} // namespace lb
