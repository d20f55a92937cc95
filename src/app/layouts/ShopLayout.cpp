// The shop page's layout: helpers · one offer tile · the gem burst · BuildShopPage
#include "app/layouts/ShopLayout.h"

#include "app/layouts/LayoutKit.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "screens/CardPurchaseShop.h"
#include "screens/ShopUI.h"
#include "screens/TxtPriceIap.h"

#include <fmt/format.h>

namespace lb {
namespace {

using namespace layout;

/// Pinned to `anchor` of the parent (its centre unless given).
RectDef Place(std::string name, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    return At(std::move(name), anchor, size, position);
}

// Returns the label's handle instead of the label, since the tiles pass their texts on to
// components by handle.
NodeHandle Words(Node& parent, RectDef rect, std::string text, float size, Color color) {
    return Text(parent, std::move(rect), std::move(text), size, color).GetNode().Handle();
}

// ---------------------------------------------------------------- one offer tile

struct TileSize {
    Vec2 tile, art, button;
    float title, amount, price; // font sizes
};
const TileSize AdTile{{430, 450}, {220, 180}, {300, 110}, 40, 52, 50};
const TileSize PackTile{{296, 580}, {230, 210}, {250, 110}, 44, 48, 44};

// Builds one tile and its CardPurchaseShop. Money offers take the tall PackTile with an orange
// button, other types the wide AdTile with a green one. `index` only names the node, so it has to
// match the tile's place in the list given to ShopUI.
NodeHandle BuildTile(Node& panel, size_t index, const ShopOffer& offer, Vec2 position, NodeHandle page) {
    const bool money = offer.Type == PurchaseType::Money;
    const TileSize& s = money ? PackTile : AdTile;
    const float top = s.tile.y * 0.5f;
    Image& back = Picture(panel, Place(fmt::format("_cardPurchaseShops[{}]", index), s.tile, position),
                          "shop/offer_tile");
    Node& tile = back.GetNode();
    const NodeHandle title =
        Words(tile, Place("_textTitle", {s.tile.x - 40, 60}, {0, top - 62}), offer.Title, s.title, Cream);
    Image& art = Picture(tile, Place("Art", s.art, {0, money ? 70.0f : 50.0f}), offer.Art);
    art.SetPreserveAspect(true);

    CardPurchaseShopDef def;
    def._amounGem = offer.AmountGem;
    def._price = offer.Price;
    def._purchaseProductID = offer.ProductId;
    def._purchaseType = offer.Type;
    def._shop = page;
    def._textTitle = title;
    def._title = offer.Title;
    def._textAmountGem =
        Words(tile, Place("_textAmountGem", {s.tile.x - 30, 70}, {0, money ? -100.0f : -64.0f}), "", s.amount,
              Cream);

    const DipButton buy = MakeDipButton(
        tile, Place("_purchaseBtn", s.button, {0, -top + (money ? 80.0f : 64.0f)}), "battleui/pill_button",
        "battleui/inner_pill", s.button - Vec2{36, 34}, money ? Orange : Green);
    def._textPrice = Words(*buy.face, RectDef::Fill("_textPrice"), "", s.price, Color::White());
    def._purchaseBtn = buy.node->Handle();

    // The ribbon is 20 wider than the tile and centred 4 above its upper edge, so it reaches 41
    // above the tile and 33 into it. An empty tag leaves it out.
    if (!offer.Tag.empty()) {
        Image& ribbon = Picture(tile, Place("Tag", {s.tile.x + 20, 74}, {0, top + 4}), "battleui/ribbon",
                                Color::FromRgba8(170, 36, 34));
        Words(ribbon.GetNode(), Place("Text", {s.tile.x - 40, 56}, {0, 6}), offer.Tag, 36, Cream);
    }
    tile.AddComponent<CardPurchaseShop>(def);
    // Works on the same price label as CardPurchaseShop, so it comes after the button that creates
    // the label.
    if (money) tile.AddComponent<TxtPriceIap>(TxtPriceIapDef{def._textPrice, offer.ProductId, offer.Price});
    return tile.Handle();
}

// ---------------------------------------------------------------- the gem burst

NodeHandle BuildGemBurst(Scene& scene, const ShopPageDef& def) {
    // The node bears the name of the ShopUI field it is assigned to, although the icon that flies
    // is the gem.
    return IconBurst(scene, "ShopGemBurstCanvas", def.burstSortingOrder,
                     Place("CoinCollectAnimation", {10, 10}, {0, 0}), "Gem", 90, def.gemCounter);
}

} // namespace

// ---------------------------------------------------------------- BuildShopPage

ShopPage BuildShopPage(Scene& scene, const ShopPageDef& def) {
    ShopPage out;
    Node* page = scene.Get(def.page);
    Node* panel = page ? page->Find("Panel") : nullptr;
    // Without the page or its "Panel" the result stays empty and no burst is built. Past this
    // check `page` is not null either.
    if (!panel) return out;
    if (Node* emblem = panel->Find("Emblem")) emblem->SetActive(false);

    std::vector<const ShopOffer*> ads, packs;
    // Pointers into def's offers, which stay in place during the call. Within each group the
    // content's order is kept.
    for (const ShopOffer& offer : def.content.Offers)
        (offer.Type == PurchaseType::Money ? packs : ads).push_back(&offer);
    // Headings hang from the panel's upper edge while tiles are placed from its centre, so a
    // change of the panel's height shifts one against the other.
    auto heading = [panel](const char* name, const char* text, float y) {
        Image& chip = Picture(*panel, Place(name, {480, 86}, {0, y}, {0.5f, 1}), "ui/chip",
                              Color::FromRgba8(150, 150, 160));
        Words(chip.GetNode(), RectDef::Fill("Text", 6), text, 46, Cream);
    };
    // Centres a row on x = 0: three packs at a width of 306 stand at -306, 0 and 306, two ads at
    // 450 at -225 and 225. It needs a count of at least one, which the loops below ensure. Rows do
    // not wrap, so a fourth pack would stretch its row to 1214.
    auto row = [](size_t count, size_t i, float width) {
        return (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * width;
    };
    heading("FreeGems", "Free gems", -64);
    Words(*panel, Place("FreeGemsNote", {860, 44}, {0, -146}, {0.5f, 1}), "Watch a short video for free gems",
          34, Brown);
    heading("GemPacks", "Gem packs", -680);

    // Runs on through both rows, ads first, so out.offers[i] is the tile named
    // "_cardPurchaseShops[i]". Content listed as pack, ad, pack gives the ad index 0 and the packs
    // 1 and 2.
    size_t index = 0;
    for (size_t i = 0; i < ads.size(); ++i)
        out.offers.push_back(BuildTile(*panel, index++, *ads[i], {row(ads.size(), i, 450), 295}, def.page));
    for (size_t i = 0; i < packs.size(); ++i)
        out.offers.push_back(
            BuildTile(*panel, index++, *packs[i], {row(packs.size(), i, 306), -362}, def.page));

    out.CoinCollectAnimation = BuildGemBurst(scene, def);
    // A page without ShopUI is still filled; its handles are then found in the result alone.
    if (auto* shop = page->GetComponent<ShopUI>()) {
        shop->_cardPurchaseShops = out.offers;
        shop->CoinCollectAnimation = out.CoinCollectAnimation;
    }
    return out;
}

} // namespace lb
