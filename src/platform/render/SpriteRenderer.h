#pragma once
// World drawables: sprites, sorting groups and rectangular sprite masks.

#include "platform/render/Drawable.h"

#include <string>

namespace lb {

class SpriteCatalog;

/// A picture of the catalog centred on its node. A negative scale on the node flips it.
class SpriteRenderer : public Drawable {
public:
    /// World units per 100 units of the picture's own size, unless a size is set.
    static constexpr float PixelsPerUnit = 100.0f;

    const std::string& Sprite() const { return _sprite; }
    /// A name of the sprite catalog; empty draws nothing.
    void SetSprite(std::string name) { _sprite = std::move(name); }
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    /// Size in world units; (0, 0) takes the picture's natural size / PixelsPerUnit.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }
    /// The size drawn, in world units.
    Vec2 DrawnSize(const SpriteCatalog& catalog) const;

    void Draw(DrawContext& context) override;

private:
    std::string _sprite;
    Color _color;
    Vec2 _size;
    bool _flipX = false;
};

/// Everything drawn below this node is sorted as one item at this group's order, and sorted among
/// itself inside the group.
class SortingGroup : public Component {
public:
    int SortingOrder() const { return _order; }
    void SetSortingOrder(int order) { _order = order; }

private:
    int _order = 0;
};

/// A rectangle of `Size` world units centred on its node. Drawables whose order is in the mask's range
/// and that are "visible inside" show only inside it; "visible outside" ones only outside it.
class SpriteMask : public Component {
public:
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }
    /// With a custom range the mask affects orders in (back, front]; without one, every order.
    void SetRange(int backSortingOrder, int frontSortingOrder) {
        _custom = true;
        _back = backSortingOrder;
        _front = frontSortingOrder;
    }
    void SetFrontSortingOrder(int order) {
        _custom = true;
        _front = order;
    }
    int FrontSortingOrder() const { return _front; }
    int BackSortingOrder() const { return _back; }
    bool Affects(int order) const { return !_custom || (order > _back && order <= _front); }

private:
    Vec2 _size{1.0f, 1.0f};
    bool _custom = false;
    int _back = -1000000;
    int _front = 1000000;
};

} // namespace lb
