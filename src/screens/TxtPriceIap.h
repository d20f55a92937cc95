#pragma once
// A price label that shows the store's own, localised price of a product once the store knows it;
// until then it keeps the price it was written with and asks again at its next enabling.

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <string>

namespace lb {

struct TxtPriceIapDef {
    NodeHandle txtPrices; // the Label
    std::string idProduct;
    float salePrice = 0.0f; // authored; nothing reads it
};

/// On the label's tile, added after the CardPurchaseShop whose price label it overwrites.
class TxtPriceIap : public Component {
public:
    explicit TxtPriceIap(TxtPriceIapDef def = {})
        : txtPrices(def.txtPrices), idProduct(std::move(def.idProduct)), salePrice(def.salePrice) {}

    NodeHandle txtPrices;
    std::string priceCountry;
    std::string idProduct;
    float salePrice = 0.0f;
    bool initialized = false;

    /// Replaces, in priceCountry, the number `str` stands for by that number divided by `percent`,
    /// grouped and without decimals. No caller.
    void RemoveSpecialCharacters(const std::string& str, float percent);

protected:
    void OnEnable() override;
};

} // namespace lb
