#pragma once
// The odds popup of the summon screen: the drop rate of each rarity at one summon level, opened on the
// player's level and paged through all ten, wrapping at both ends.

#include "config/CardTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"

#include <array>

namespace lb {

/// The popup's scene references, the arrays in the order Common, Rare, Epic, Legendary. Swatches carry
/// an Image, texts a Label, buttons a Button (the exit also a ButtonAnimation).
struct SummoningRateVisualDef {
    std::array<NodeHandle, RarityCount> _visualColorRare{};
    std::array<NodeHandle, RarityCount> _textColorRare{};
    std::array<NodeHandle, RarityCount> _textRating{};
    NodeHandle _exit;
    NodeHandle _previousRate;
    NodeHandle _nextRate;
    NodeHandle _currentLevel;

    using Fields = FieldList<&SummoningRateVisualDef::_visualColorRare,
                             &SummoningRateVisualDef::_textColorRare, &SummoningRateVisualDef::_textRating,
                             &SummoningRateVisualDef::_exit, &SummoningRateVisualDef::_previousRate,
                             &SummoningRateVisualDef::_nextRate, &SummoningRateVisualDef::_currentLevel>;
};

/// On the popup's node; the buttons are wired when it is created.
class SummoningRateVisual : public Component {
public:
    explicit SummoningRateVisual(SummoningRateVisualDef def = {}) : _def(def) {}

    /// Shows the record's summon level and keeps it as the page.
    void UpdateVisual();
    /// Shows `level` (0 to 9) without keeping it.
    void UpdateVisual(int level);
    /// One level down, from the first to the last.
    void PreviousRate();
    /// One level up, from the last to the first.
    void NextRate();

    /// The level shown (0-based).
    int Level() const { return _level; }
    const SummoningRateVisualDef& Def() const { return _def; }

protected:
    void Awake() override;

private:
    SummoningRateVisualDef _def;
    int _level = 0;
};

} // namespace lb
