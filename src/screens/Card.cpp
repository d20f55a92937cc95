/*
 * Fills one card cell and lets a tap on it open the card's detail. Init stores the id and record
 * and writes the widgets from the values it is given; the click handler added by Awake later
 * passes that stored pair to the GachaUI above the cell. Each widget is looked up on use and
 * skipped when missing, so the rest of the cell still shows.
 */
#include "screens/Card.h"

#include "cards/CardUpgrade.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/GachaUI.h"

#include <fmt/format.h>

namespace lb {

void Card::Awake() {
    Node* node = GetScene().Get(_def._openUpdateCardPopup);
    auto* button = node ? node->GetComponent<Button>() : nullptr;
    if (!button) return;
    // The handler keeps the node's handle, not `this`, so a tap finds the cell afresh and does
    // nothing once it is gone.
    button->OnClick().Add([&scene = GetScene(), self = GetNode().Handle()] {
        Node* n = scene.Get(self);
        Card* cell = n ? n->GetComponent<Card>() : nullptr;
        if (!cell) return;
        if (GachaUI* screen = n->GetComponentInParent<GachaUI>())
            screen->OpenUpdateCard(cell->_idCard, cell->_dataCard);
    });
}

void Card::Init(int id, const DataCard& dataCard, const std::string& icon, int level, int piece,
                Rarity rarity) {
    Scene& scene = GetScene();
    _idCard = id;
    _dataCard = dataCard;
    auto image = [&scene](NodeHandle h) { return scene.GetComponent<Image>(h); };
    auto label = [&scene](NodeHandle h) { return scene.GetComponent<Label>(h); };
    if (Image* i = image(_def._icon)) i->SetSprite(icon);
    if (Label* l = label(_def._textLevel)) l->SetText(LevelText(level));
    const SceneReferences& refs = SceneReferences::Instance(scene);
    const auto* tables = refs.Find<ScriptTableObjectReference>();
    // Need 10 with 4 pieces gives a fill of 0.4 and no marker. Without the tables need is 0, which
    // fills the bar and counts as enough.
    const int need = tables ? PiecesForNextLevel(tables->CardUpgradeCountGoogleConfig, level) : 0;
    if (Label* l = label(_def._textPiece)) l->SetText(PieceText(level, piece, need));
    const bool enough = piece >= need;
    const auto* constant = refs.Find<Constant>();
    if (Image* bar = image(_def._sliderProgressPiece)) {
        // Full at the last level, where no piece is needed any more.
        bar->SetFillAmount(need != 0 ? static_cast<float>(piece) / static_cast<float>(need) : 1.0f);
        if (constant)
            bar->SetColor(enough ? constant->AbleUpgradeCardColor : constant->NotAbleUpgradeCardColor);
    }
    if (constant)
        if (Image* frame = image(_def._cardRarity)) frame->SetColor(constant->RarityColor(rarity));
    // The last level shows no marker: no upgrade is left to make.
    if (Node* marker = scene.Get(_def._ableUpgrade)) marker->SetActive(enough && level < MaxCardLevel);
}

} // namespace lb
