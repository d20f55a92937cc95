/*
 * Fills the card popup and carries out its upgrade button. Init has to run before a tap can
 * upgrade anything: it stores the card's id and progress and decides _ableUpgradeCard, on which
 * UpgradeCard either refuses the tap or goes ahead. An accepted tap writes the new progress to the
 * data manager, closes the popup, refreshes the GachaUI above it, cheers the new level there and
 * finally saves.
 */
#include "screens/UpdateCard.h"
#include "platform/files/Catalogue.h"

#include "cards/CardUpgrade.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/TapFeedback.h"
#include "save/DataManager.h"
#include "screens/Card.h"
#include "screens/GachaUI.h"

#include <fmt/format.h>

#include <algorithm>

namespace lb {

void UpdateCard::Awake() {
    Scene& scene = GetScene();
    const NodeHandle self = GetNode().Handle();
    // The callbacks capture the node's handle instead of this and look the popup up on each tap,
    // so a tap does nothing once it is gone. The scene is captured by reference and must outlive
    // them.
    WireButton(scene, _def._upgradeCardBtn, false, [&scene, self] {
        if (auto* popup = scene.GetComponent<UpdateCard>(self)) popup->UpgradeCard();
    });
    WireButton(scene, _def._exit, true, [&scene, self] {
        if (Node* popup = scene.Get(self)) popup->SetActive(false);
    });
}

void UpdateCard::Init(int idCard, const DataCard& dataCard) {
    Scene& scene = GetScene();
    SceneReferences& refs = SceneReferences::Instance(scene);
    auto* data = refs.Find<DataManager>();
    const auto* tables = refs.Find<ScriptTableObjectReference>();
    const auto* constant = refs.Find<Constant>();
    // Returns before any member is written, so without the tables the popup keeps the card it had.
    if (!tables) return;
    _idCard = idCard;
    _dataCard = dataCard;
    // The data manager's own record wins when it has one; the caller's dataCard is the fallback.
    if (data)
        if (const std::optional<DataCard> live = data->GetDataCard(idCard)) _dataCard = *live;
    const int level = _dataCard.Level, piece = _dataCard.Piece;
    auto image = [&scene](NodeHandle h) { return scene.GetComponent<Image>(h); };
    auto label = [&scene](NodeHandle h) { return scene.GetComponent<Label>(h); };

    if (Node* upgrade = scene.Get(_def._upgradeCardBtn)) upgrade->SetActive(level != MaxCardLevel);
    // idCard is used directly as the index into both lists, so it must lie within each, and both
    // must keep the cards in the same order.
    const CardDataConfig& look = tables->CardCollectionConfig.Cards[static_cast<size_t>(idCard)];
    const Rarity rarity = tables->CardDataGoogleConfig.CardDataList[static_cast<size_t>(idCard)].Rarity;
    if (Image* i = image(_def._icon)) i->SetSprite(look.Icon);
    if (Label* l = label(_def._textName)) l->SetText(look.Name);
    if (Label* l = label(_def._textDescription)) l->SetText(look.Description);
    if (Label* l = label(_def._textRare)) {
        l->SetText(std::string(ToString(rarity)));
        // The rarity's hue, darkened enough to read on the cream card (the pale common grey was not).
        if (constant) {
            const Color c = constant->RarityColor(rarity);
            l->SetColor({c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a});
        }
    }
    if (Image* i = image(_def._rareVisual); i && constant) i->SetColor(constant->RarityColor(rarity));
    if (Label* l = label(_def._textLevel)) l->SetText(LevelText(level));

    const int need = PiecesForNextLevel(tables->CardUpgradeCountGoogleConfig, level);
    if (Label* l = label(_def._textProgressPiece)) l->SetText(PieceText(level, piece, need));
    // Decided once here, so that the bar's colour, the marker, the button, the effect text and the
    // later tap all follow the same answer.
    _ableUpgradeCard = CanUpgrade(tables->CardUpgradeCountGoogleConfig, level, piece);
    if (Image* bar = image(_def._sliderProgressPiece)) {
        // Full at the last level, where no piece is needed any more.
        bar->SetFillAmount(need != 0 ? static_cast<float>(piece) / static_cast<float>(need) : 1.0f);
        if (constant)
            bar->SetColor(_ableUpgradeCard ? constant->AbleUpgradeCardColor
                                           : constant->NotAbleUpgradeCardColor);
    }
    if (Node* marker = scene.Get(_def._ableUpdateVisual)) marker->SetActive(_ableUpgradeCard);
    if (auto* button = scene.GetComponent<ButtonAnimation>(_def._upgradeCardBtn))
        button->AbleClickUpgrade(_ableUpgradeCard);
    if (Label* l = label(_def._textDescriptionStatUpdate))
        l->SetText(EffectLines(*tables, idCard, level, _ableUpgradeCard));
}

void UpdateCard::CheerLevel(const GachaUI& screen, int level) {
    Scene& scene = GetScene();
    const auto* tables = SceneReferences::Instance(scene).Find<ScriptTableObjectReference>();
    if (!tables) return;
    // The popup closes as before; the card's cell in the grid shows the new level with a pop.
    Celebration cheer{.line =
                          TrFormat("{} reached {}!",
                                   Tr(tables->CardCollectionConfig.Cards[static_cast<size_t>(_idCard)].Name),
                                   LevelText(level))};
    // Inactive cells are passed over. If no cell matches, the cheer goes out with its text line
    // alone, without a node or label.
    for (NodeHandle handle : screen.Cells())
        if (const Card* cell = scene.GetComponent<Card>(handle);
            cell && cell->IdCard() == _idCard && cell->GetNode().ActiveSelf()) {
            cheer.node = handle;
            cheer.label = cell->Def()._textLevel;
        }
    CheerTap(scene, cheer);
}

void UpdateCard::UpgradeCard() {
    Scene& scene = GetScene();
    SceneReferences& refs = SceneReferences::Instance(scene);
    auto* data = refs.Find<DataManager>();
    const auto* tables = refs.Find<ScriptTableObjectReference>();
    // The answer comes from the last Init, as do the level and pieces used below, so the popup has
    // to be initialised again for a change made elsewhere to count.
    if (!_ableUpgradeCard) {
        // The button hides at the last level, so what is short here is pieces.
        if (tables) {
            const int need = PiecesForNextLevel(tables->CardUpgradeCountGoogleConfig, _dataCard.Level);
            // With 10 needed and 7 owned the text asks for 3; the lower bound of 1 keeps it from
            // asking for zero or a negative number.
            RefuseTap(scene, {_def._upgradeCardBtn, _def._textProgressPiece,
                              TrFormat("Need {} more pieces", std::max(need - _dataCard.Piece, 1))});
        }
        return;
    }
    if (!data || !tables) return;
    const CardProgress before{_dataCard.Level, _dataCard.Piece};
    // The lb:: qualifier selects the free function; the bare name would find this member function
    // instead.
    const CardProgress after = lb::UpgradeCard(tables->CardUpgradeCountGoogleConfig, before);
    // Unchanged progress means no level was gained, so nothing is written and no cheer follows,
    // but the popup still closes and the save still runs.
    if (after != before) {
        data->UpdateCardLevel(_idCard, after.Level);
        data->UpdateCardPiece(_idCard, after.Piece);
    }
    // The node is only deactivated, so the parent lookup below can still start from it.
    GetNode().SetActive(false);
    refs.PlayOneShotTargetAudio(_def._updateCompleteSound);
    if (GachaUI* screen = GetNode().GetComponentInParent<GachaUI>()) {
        // The grid's content is updated before CheerLevel, which searches the screen's cells for
        // this card.
        screen->UpdateCardContent();
        screen->SetNeedUpdateStatFoodAndCastle();
        if (after != before) CheerLevel(*screen, after.Level);
    }
    // Comes after both level and pieces are written, so one save covers the pair, and it runs even
    // when no GachaUI is found.
    data->SaveData();
}

} // namespace lb
