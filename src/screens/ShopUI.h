#pragma once
// The shop screen. Its gem offers are separate components on the page; the screen itself sets the
// title and looks after the shop tab's marker.

#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"
#include "screens/UIStateBase.h"

#include <vector>

namespace lb {

struct ShopUIDef {
    std::vector<NodeHandle> _cardPurchaseShops; // the gem offers on the page
    NodeHandle CoinCollectAnimation;            // the gem fly-in of this page

    using Fields = FieldList<&ShopUIDef::_cardPurchaseShops, &ShopUIDef::CoinCollectAnimation>;
};

class ShopUI : public UIStateBase {
public:
    explicit ShopUI(ShopUIDef def = {})
        : _cardPurchaseShops(std::move(def._cardPurchaseShops)),
          CoinCollectAnimation(def.CoinCollectAnimation) {}

    std::vector<NodeHandle> _cardPurchaseShops;
    NodeHandle CoinCollectAnimation;

    /// Base entry, title "Shop", and the shop tab's marker hidden.
    void EnterState(UIManager& stateMachine) override;
    /// Recomputes the markers (the free-gem marker comes back while rewards remain).
    void ExitState() override;
};

} // namespace lb
