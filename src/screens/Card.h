#pragma once
// One owned card in the summon screen's grid: picture, rarity frame, level, pieces toward the next
// level and the upgrade-ready marker. A tap opens the card detail of the summon screen it sits in.

#include "config/CardTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "save/DataGame.h"

#include <string>

namespace lb {

/// The cell's scene references: images carry an Image, texts a Label, the button a Button.
struct CardDef {
    NodeHandle _icon;
    NodeHandle _textLevel;
    NodeHandle _sliderProgressPiece;
    NodeHandle _textPiece;
    NodeHandle _cardRarity;
    NodeHandle _ableUpgrade;
    NodeHandle _openUpdateCardPopup;
};

/// On a cell node below a GachaUI (the template the screen instantiates for its grid).
class Card : public Component {
public:
    explicit Card(CardDef def = {}) : _def(def) {}

    /// Shows card `id`; `dataCard` is the record as the grid read it. Called by the grid refresh.
    void Init(int id, const DataCard& dataCard, const std::string& icon, int level, int piece, Rarity rarity);

    int IdCard() const { return _idCard; }
    const DataCard& GetDataCard() const { return _dataCard; }
    const CardDef& Def() const { return _def; }

protected:
    void Awake() override;

private:
    CardDef _def;
    int _idCard = 0;
    DataCard _dataCard;
};

} // namespace lb
