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
    NodeHandle _shop;      // the ShopUI node whose gem burst plays
    NodeHandle _textTitle; // ad offers: says when the next reward comes while the window's are spent
    std::string _title;    // the title otherwise

    using Fields = FieldList<&CardPurchaseShopDef::_amounGem, &CardPurchaseShopDef::_purchaseBtn,
                             &CardPurchaseShopDef::_price, &CardPurchaseShopDef::_purchaseProductID,
                             &CardPurchaseShopDef::_textAmountGem, &CardPurchaseShopDef::_textPrice,
                             &CardPurchaseShopDef::_purchaseType, &CardPurchaseShopDef::_shop,
                             &CardPurchaseShopDef::_textTitle, &CardPurchaseShopDef::_title>;
};

/// On the offer tile. Hooks: Awake wires the button; each enabling rewrites the labels at the end of
/// its frame, after applying the gem window; every frame an ad offer whose window is spent shows it
/// greyed with the time until the next reward, and takes the new window when it comes.
class CardPurchaseShop : public Component {
public:
    static constexpr int GemRewardsPerWindow = 2;
    static constexpr const char* Placement = "Get Gem Reward";

    explicit CardPurchaseShop(CardPurchaseShopDef def = {}) : _def(std::move(def)) {}

    /// The button's action: a money offer starts the purchase, an ad offer shows a video while the
    /// window has rewards left (else the tap is answered with the time until the next).
    void Purchase();
    /// True while this ad offer shows its window spent.
    bool ShowsSpent() const { return _shownSpent; }
    /// A wait as the offer says it: "3:12" under an hour, "11h 42m" above (seconds rounded up).
    static std::string WaitText(double seconds);
    const CardPurchaseShopDef& Def() const { return _def; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void WriteLabels();
    void WriteAdsLabel();
    void PlayGemBurst();
    void PayAdReward();
    /// The spent look and the countdown from the record and the clock.
    void ShowWindow();

    CardPurchaseShopDef _def;
    bool _shownSpent = false;
};

} // namespace lb
