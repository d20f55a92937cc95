#pragma once
// One reveal slot of the summon overlay: prepared with the drawn card, then turned over by a short
// flip (owned Common, Rare and Epic cards) or a long bouncing reveal (Legendary cards and every new
// card). The rarity glow covers the card until it is turned.
//
// The card turns about its vertical axis; on the flat interface that is drawn as the face's width
// shrinking by the cosine of the turn. Tweens run on real time; the delayed sounds on game time.
// Hiding the slot stops everything it was playing.
//
// Sections: definition · preparing · the reveals · sounds · the unused animations

#include "cards/ICardGacha.h"
#include "config/CardTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "platform/tween/TweenSystem.h"

#include <array>
#include <string>

namespace lb {

/// The slot's scene references and authored values. Images carry an Image, texts a Label.
struct CardGachaDef {
    NodeHandle _body; // moves, squashes and bobs (a child of the slot, so a layout can place the slot)
    NodeHandle _face; // turns: its width follows the cosine of the turn (a child of _body)
    NodeHandle _icon;
    NodeHandle _rarityIcon;
    NodeHandle _textLevel;
    NodeHandle _spiritCommon, _spiritRare, _spiritEpic, _spiritLegendary;
    NodeHandle _newCardVisual;
    NodeHandle _localTransitionPosition;
    NodeHandle _unlock; // a button with no action
    float _speedUnlockIn = 0.18f;
    float _speedUnlockOut = 0.18f;
    Ease _easeIn = Ease::InSine;
    Ease _easeOut = Ease::OutBack;
    float _durationPunch = 0.35f;
    int _vibratoPunch = 2;
    float _elasticityPunch = 0.6f;
    Ease _easePunch = Ease::OutQuad;
    float _delayPunch = 0.18f;
    std::string _unlockCardSound = "card_unlock";
    std::string _unlockCardSoundNormal = "card_unlock_normal";
};

class CardGacha : public Component, public ICardGacha {
public:
    /// Which reveal the slot played last; for tools and tests.
    enum class Reveal { None, Short, Long, FrameDriven };

    explicit CardGacha(CardGachaDef def = {}) : _def(std::move(def)) {}

    // --- preparing
    /// Hides the badge; sets the picture (an empty name keeps the last one), the rarity, the level text
    /// and the rarity colour of the mark; shows the rarity's glow only.
    void Init(Rarity typeCard, const std::string& icon, int level) override;
    /// Init with a random rarity among Common, Rare and Epic, no picture and level 0.
    void ResetInitCard();
    Rarity GetTypeCard() const override { return _typeRarityCard; }

    // --- the reveals (the slot must be shown)
    /// The long reveal for a new card or a Legendary, else the short one.
    void UnlockCardFlourish(bool isNew) override;
    /// The short flip: turn edge-on and back with a squash; the sound 0.2 s of game time in.
    void UnlockCardNormal(bool isNew);
    /// The long reveal: rise, spin, shrink away and back, then bob until hidden; the sound at 2.4 s.
    void UnlockCardLegend(bool isNew);

    // --- sounds (one-shots on the gameplay source)
    /// The new card's clip.
    void PlaySoundUnlock();
    /// The owned card's clip.
    void PlaySoundUnlockNormal();

    // --- the animations nothing in the game starts
    /// Moves _localTransitionPosition along a 1 s curve down and back, turned along its way.
    void CurveAnimation();
    /// A reveal stepped by frame time at _speedUnlockIn and _speedUnlockOut turns per second.
    void UnlockCard();

    /// The slot has started a reveal since its last Init.
    bool Unlocked() const { return _unlocked; }
    const CardGachaDef& Def() const { return _def; }
    Reveal LastReveal() const { return _lastReveal; }
    /// Degrees of the turn about the vertical axis.
    float Turn() const { return _turn; }
    /// Sets the turn and narrows the face by its cosine (the tweens drive it).
    void SetTurn(float degrees);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    NodeHandle Glow(Rarity rarity) const;
    void StopAnimations();
    /// Stops the animations and puts the card back at rest, facing the player, for the next reveal.
    void ResetPose();
    void TurnedAway(bool isNew);
    Routine SoundAfter(float seconds, bool isNew);
    Routine FrameDrivenReveal();
    void Bob();

    CardGachaDef _def;
    Rarity _typeRarityCard = Rarity::Common;
    bool _unlocked = false;
    Reveal _lastReveal = Reveal::None;
    float _turn = 0.0f;
    Vec2 _bodyRest;
    TweenHandle _rise;
    RoutineHandle _sound;
    RoutineHandle _frameDriven;
};

} // namespace lb
