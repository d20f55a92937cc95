#pragma once
// A castle: an Entity that units aim at through its TargetPoint, with a health display, a hit
// reaction, coins for every hit on the enemy castle, a destruction sequence that ends the battle, and
// a look that follows the age. The battle driver steps it; it is in no collection.

#include "battle/core/TypeCastle.h"
#include "battle/units/Entity.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lb {

struct CastleVisualData;
class Image;
class Label;
class ParticleBurst;
class PolygonCollider;
class BoxCollider;
class SpriteMask;

/// Authored, beside the castle's EntityDef (`_model`, `_visual` are read from it).
struct CastleDef {
    TypeCastle _typeCastle = TypeCastle::OwnCastle;
    NodeHandle _textHealth;        // Label
    NodeHandle _textHealthPlate;   // behind the label; shown once it has a figure to show
    NodeHandle _healthPlaceholder; // the whole display; moved under CanvasWorldSpace on the first frame
    NodeHandle _sliderHealth;      // Image
    NodeHandle _sliderHealthSlow;  // Image
    float _speedHealthDown = 0.5f;
    NodeHandle _maskInCastle;
    NodeHandle _visualTransform;
    NodeHandle _backgroundVisual; // SpriteRenderer
    NodeHandle _smokeDestroy;     // ParticleBurst (not used)
    NodeHandle _dustDestroy;      // ParticleBurst
    std::string _castleDestroySound;
    NodeHandle _spriteInCastleMask; // SpriteMask
    NodeHandle _background;         // SpriteRenderer
    NodeHandle _foreground;         // SpriteRenderer
    NodeHandle _collider;           // PolygonCollider
    NodeHandle _colliderWallOne;    // BoxCollider
    NodeHandle _colliderWallTwo;    // BoxCollider
    NodeHandle _healthBarLocalTransform;
    NodeHandle _triggerExitCastle;
    NodeHandle InstantiateTransform; // where this side's units appear
};

class Castle : public Entity {
public:
    /// The side is always Castle, whatever `def` says.
    Castle(EntityDef def, CastleDef castle) : Entity(std::move(def)), _castle(castle) {
        _def._typeEntity = TypeEntity::Castle;
    }

    void Create() override {}
    /// Prepares a battle: display shown exactly when `active`, health from the record.
    void Reset(bool active);
    /// Per-frame step while a battle runs; a fallen castle ends the battle here. Always true.
    bool GameUpdate() override;
    void ApplyDamage(float damage, Entity* source) override;
    /// nullptr once health is 0 or less.
    TargetPoint* GetTargetPoint();
    void DoneGame();
    void PlayAnimationDestroy();
    void RestoreCastle();
    /// Takes on an age's look; `data` lives in this castle's scene.
    void UpdateVisual(const CastleVisualData& data);
    void SetValue(float value);
    void DestroyCastle() { _health = 0.0f; }

    TypeCastle GetTypeCastle() const { return _castle._typeCastle; }
    const CastleDef& GetCastleDef() const { return _castle; }
    Vec2 CacheLocalPositonVisual() const { return _cacheLocalPositonVisual; }

protected:
    void Start() override;

private:
    Routine FirstFrame();

    CastleDef _castle;
    Vec2 _cacheLocalPositonVisual;
    std::optional<uint32_t> _healthShown; // bits of the health last written to the text
};

} // namespace lb
