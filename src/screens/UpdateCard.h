#pragma once
// The card detail popup of the summon screen: name, rarity, description, level, pieces and the bonus
// of each effect with the next level's beside it when an upgrade is possible. Its upgrade button
// spends the pieces on as many levels as they pay for, then closes the popup; the card's cell in the
// grid then pops with its new level and a line says it.

#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"
#include "save/DataGame.h"

#include <string>

namespace lb {

class GachaUI;

/// The popup's scene references: images carry an Image, texts a Label, buttons a Button (both also a
/// ButtonAnimation: the upgrade button for its usable look, the exit for its press).
struct UpdateCardDef {
    NodeHandle _icon;
    NodeHandle _textName;
    NodeHandle _textRare;
    NodeHandle _textDescription;
    NodeHandle _rareVisual;
    NodeHandle _textLevel;
    NodeHandle _sliderProgressPiece;
    NodeHandle _textProgressPiece;
    NodeHandle _ableUpdateVisual;
    NodeHandle _textDescriptionStatUpdate;
    NodeHandle _upgradeCardBtn;
    NodeHandle _exit;
    std::string _updateCompleteSound = "upgrade_complete";

    using Fields = FieldList<&UpdateCardDef::_icon, &UpdateCardDef::_textName, &UpdateCardDef::_textRare,
                             &UpdateCardDef::_textDescription, &UpdateCardDef::_rareVisual,
                             &UpdateCardDef::_textLevel, &UpdateCardDef::_sliderProgressPiece,
                             &UpdateCardDef::_textProgressPiece, &UpdateCardDef::_ableUpdateVisual,
                             &UpdateCardDef::_textDescriptionStatUpdate, &UpdateCardDef::_upgradeCardBtn,
                             &UpdateCardDef::_exit, &UpdateCardDef::_updateCompleteSound>;
};

/// On the popup's node, below the GachaUI it belongs to; the buttons are wired when it is created.
class UpdateCard : public Component {
public:
    explicit UpdateCard(UpdateCardDef def = {}) : _def(std::move(def)) {}

    /// Fills the popup from the owned card `idCard` (the live record; `dataCard` when it is not owned).
    void Init(int idCard, const DataCard& dataCard);
    /// The upgrade button's action. Without the pieces nothing but the tap's answer; else the levels,
    /// the popup closed and the card's cell in the grid cheered with its new level.
    void UpgradeCard();

    /// The card shown has the pieces for the next level and is below the last.
    bool AbleUpgradeCard() const { return _ableUpgradeCard; }
    const UpdateCardDef& Def() const { return _def; }

protected:
    void Awake() override;

private:
    void CheerLevel(const GachaUI& screen, int level);

    UpdateCardDef _def;
    bool _ableUpgradeCard = false;
    int _idCard = 0;
    DataCard _dataCard;
};

} // namespace lb
