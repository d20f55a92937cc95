#pragma once
// What the registry and the save game ask of managers that live in later folders. Each later manager
// implements its interface; the caller finds it on the node the registry names (or in the scene) and
// does nothing when it is absent, so config and save never include the folders that come after them.

#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace lb {

/// The interface's own sounds, each a named sound of the sound bank (SoundManagerDef).
enum class InterfaceSound {
    None,       // silent: a control that plays a sound of its own
    Tap,        // a button pressed
    Tab,        // another page of a tab bar
    Purchase,   // coins or gems spent on something
    Refused,    // a tap that can do nothing now (not enough food, coins or gems)
    PopupOpen,  // a popup comes up
    PopupClose, // and goes
};

/// Implemented by the sound manager.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    /// Plays `clip` once on the gameplay source.
    virtual void PlayOneShotTargetAudio(std::string_view clip) = 0;
    /// Loops `clip` as music after `delay` seconds of real time.
    virtual void PlayBackgroundTargetAudio(std::string_view clip, float delay) = 0;
    virtual void StopBackgroundTargetAudio(std::string_view clip) = 0;
    virtual void PlayButtonClickSoundTapDown() = 0;
    virtual void PlayButtonClickSoundTapUp() = 0;
    /// Plays an interface sound once on the interface source.
    virtual void PlayInterfaceSound(InterfaceSound sound) = 0;
    /// Plays the short sample of a volume just changed: at the music's volume when `music`, else at
    /// the sound's.
    virtual void PlayVolumeSample(bool music) = 0;
};

/// Implemented by the tutorial manager: true when the step is done.
class ITutorialFlags {
public:
    virtual ~ITutorialFlags() = default;
    virtual bool InitClickBattle() const = 0;
    virtual bool InitClickSpawnUnit() const = 0;
    virtual bool InitClickUpgrade() const = 0;
    virtual bool InitClickUpgradeLevel() const = 0;
    virtual bool InitClickCollectReward() const = 0;
    virtual bool InitClickGacha() const = 0;
    virtual bool InitClickSummon() const = 0;
    virtual bool InitGetRewardAfterDoneBattle() const = 0;
};

/// Implemented by the save game.
class ITelemetryLog {
public:
    virtual ~ITelemetryLog() = default;
    virtual void LogEventTelemetry(const std::string& value) = 0;
};

/// Implemented by the header: the wallet labels.
class IHeaderLabels {
public:
    virtual ~IHeaderLabels() = default;
    virtual void UpdateTextCoin(float flooredCoins) = 0;
    virtual void UpdateTextGem(float flooredGems) = 0;
};

/// Implemented by the screen manager: the navigation notice icons.
class INoticeIcons {
public:
    virtual ~INoticeIcons() = default;
    virtual void UpdateNoticeIcon() = 0;
};

/// Implemented by the screen manager: the tutorial's pointing hand.
class IClickHereHint {
public:
    virtual ~IClickHereHint() = default;
    /// With `active`, shows the hint at the canvas point `position`; otherwise hides it.
    virtual void SetActiveClickHereAnimation(Vec2 position, bool active) = 0;
};

/// Implemented by the battle driver: refresh of the food rate and castle health after a level change.
class IBattleStats {
public:
    virtual ~IBattleStats() = default;
    virtual void UpdateStatFoodAndCastle() = 0;
};

/// Implemented by the remote configuration: the values the save game reads.
class IRemoteValues {
public:
    virtual ~IRemoteValues() = default;
    /// Hours of the gem reward window.
    virtual float GemRewardWindowHours() const = 0;
};

} // namespace lb
