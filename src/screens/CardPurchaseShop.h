#pragma once
// One gem offer of the shop: an ad offer (gems for a rewarded video, two per gem window, shared by the
// ad offers) or a money offer (one of the store's packs). Gems are credited and saved first (an ad
// reward whose save fails adds none and leaves the offer); the shop's gem burst then only shows them
// arriving, so leaving or quitting mid-burst loses nothing.

#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"
#include "services/ShopContent.h"

#include <string>

namespace lb {

struct CardPurchaseShopDef {
    float _amounGem = 0.0f;
    NodeHandle _purchaseBtn; // a Button (with a ButtonAnimation where it dips)
    float _price = 0.0f;     // money offers: shown until the store names its own price
    std::string _purchaseProductID;
    NodeHandle _textAmountGem;
    NodeHandle _textPrice;
    PurchaseType _purchaseType = PurchaseType::AdsReward;
    NodeHandle _shop; // the ShopUI node whose gem burst plays

    using Fields = FieldList<&CardPurchaseShopDef::_amounGem, &CardPurchaseShopDef::_purchaseBtn,
                             &CardPurchaseShopDef::_price, &CardPurchaseShopDef::_purchaseProductID,
                             &CardPurchaseShopDef::_textAmountGem, &CardPurchaseShopDef::_textPrice,
                             &CardPurchaseShopDef::_purchaseType, &CardPurchaseShopDef::_shop>;
};

/// On the offer tile. Hooks: Awake wires the button; each enabling rewrites the labels at the end of
/// its frame, after applying the gem window.
class CardPurchaseShop : public Component {
public:
    static constexpr int GemRewardsPerWindow = 2;
    static constexpr const char* Placement = "Get Gem Reward";

    explicit CardPurchaseShop(CardPurchaseShopDef def = {}) : _def(std::move(def)) {}

    /// The button's action: a money offer starts the purchase, an ad offer shows a video while the
    /// window has rewards left (else nothing).
    void Purchase();
    const CardPurchaseShopDef& Def() const { return _def; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void WriteLabels();
    void WriteAdsLabel();
    void PlayGemBurst();
    void PayAdReward();

    CardPurchaseShopDef _def;
};

} // namespace lb
