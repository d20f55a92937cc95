/*
 * Loads the shipped shop data and counts its packs, then damages a copy in one place per case and
 * expects the loader to refuse it with a message that names the file and the field.
 */
#include "services/ShopContent.h"
#include "ContentFolder.h"
#include "platform/files/Assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace lb {
namespace {

TEST(ShopContentFile, ShippedOffersLoadAndFaultsNameTheirField) {
    std::string error;
    const std::optional<ShopContent> shipped = LoadShopContent(AssetPath("data"), error);
    ASSERT_TRUE(shipped) << error;
    size_t packs = 0;
    // The comparison adds 0 or 1, so `packs` counts the offers sold for money.
    for (const ShopOffer& offer : shipped->Offers)
        packs += offer.Type == PurchaseType::Money;
    EXPECT_EQ(packs, 3u) << "every pack of the store is on sale";

    // Both columns count offers from zero: /Offers/2/ProductId is reported as Offers[2].ProductId.
    // Replacing or removing a path that does not exist throws, so the shipped file needs at least
    // five offers.
    const struct {
        const char* change; // a JSON patch applied to the shipped file
        const char* field;
    } cases[] = {
        {R"([{"op":"replace","path":"/Offers/2/ProductId","value":"gem42"}])", "Offers[2].ProductId"},
        {R"([{"op":"replace","path":"/Offers/3/ProductId","value":"gem1000"}])", "Offers[3].ProductId"},
        {R"([{"op":"replace","path":"/Offers/0/AmountGem","value":0}])", "Offers[0].AmountGem"},
        {R"([{"op":"replace","path":"/Offers/1/Type","value":"Free"}])", "Offers[1].Type"},
        {R"([{"op":"remove","path":"/Offers/4/Price"}])", "Offers[4].Price"},
        {R"([{"op":"replace","path":"/Offers","value":[]}])", "Offers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        test::ContentFolder folder("shop");
        const auto path = folder.Path() / ShopFile;
        // The document is fully read before the same path is opened for writing, which empties the
        // file.
        const nlohmann::json doc =
            nlohmann::json::parse(std::ifstream(path)).patch(nlohmann::json::parse(c.change));
        std::ofstream(path) << doc.dump(2);
        std::string fault;
        EXPECT_FALSE(LoadShopContent(folder.Path().string(), fault));
        // Searches within the message, so the wording after the field name is free to change.
        EXPECT_NE(fault.find(std::string(ShopFile) + ": " + c.field), std::string::npos) << fault;
    }
}

} // namespace
} // namespace lb
