#pragma once
// The shop page as the level designer fills it: the free-gem offers, the gem packs with the store's
// prices, and the gem burst that flies to the header's gem counter. Nodes are named after their
// fields; the offer tiles are "_cardPurchaseShops[i]".

#include "platform/scene/Node.h"
#include "services/ShopContent.h"

#include <vector>

namespace lb {

class Scene;

struct ShopPageDef {
    NodeHandle page;       // the ShopUI page built by the menu (inactive)
    NodeHandle gemCounter; // the header's gem label the gems fly to
    ShopContent content;
    int burstSortingOrder = 901; // over the header
};

struct ShopPage {
    std::vector<NodeHandle> offers;
    NodeHandle CoinCollectAnimation;
};

/// Fills the page and hands the tiles and the burst to its ShopUI.
ShopPage BuildShopPage(Scene& scene, const ShopPageDef& def);

} // namespace lb
