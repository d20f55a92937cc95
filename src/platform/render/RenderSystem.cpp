/*
 * Turns the scene tree into one frame. Draw clears the target, has Collect walk the roots and sort
 * what it finds into world items, screen-space canvases and sprite masks, and then draws the
 * background, the world and the canvases in that order. The world is a tree of items that
 * DrawItems sorts level by level, handing plain drawables to DrawMasked. The layer, mask and
 * rectangle lists are members refilled as a draw goes along, so the mask rectangles must be worked
 * out before the world items are drawn.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace lb {
namespace {

// Depth first, a node before its children. An inactive or dying node hides its whole subtree,
// while a disabled camera is passed over and the search goes on below it.
Camera* FindCamera(Node& node) {
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return nullptr;
    if (auto* c = node.GetComponent<Camera>(); c && c->IsEnabled()) return c;
    for (Node* child : node.Children())
        if (Camera* c = FindCamera(*child)) return c;
    return nullptr;
}

} // namespace

Camera* RenderSystem::MainCamera(const Scene& scene) {
    for (Node* root : scene.Roots())
        if (Camera* c = FindCamera(*root)) return c;
    return nullptr;
}

// `target` may point into the last element of `items`. That holds because this call and its
// recursion then add only to the group's own children, and `items` itself grows again only after
// the call returns.
void RenderSystem::Collect(Node& node, std::vector<Item>& items, bool insideCanvas) {
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
    std::vector<Item>* target = &items;
    if (!insideCanvas)
        if (auto* group = node.GetComponent<SortingGroup>(); group && group->IsEnabled()) {
            target->push_back({group->SortingOrder(), nullptr, {}});
            target = &target->back().children;
        }
    if (auto* layer = node.GetComponent<CanvasLayer>(); layer && layer->IsEnabled()) {
        // Screen-space canvases leave the tree here, so the order of a SortingGroup above them has
        // no effect on them.
        if (layer->IsScreenSpace())
            _screenLayers.push_back(layer);
        else
            target->push_back({layer->SortingOrder(), layer, {}});
        insideCanvas = true; // the canvas draws its own subtree; only nested canvases are collected
    }
    if (!insideCanvas) {
        for (const auto& owned : node.Components()) {
            if (!owned->IsEnabled()) continue;
            if (auto* drawable = dynamic_cast<Drawable*>(owned.get()))
                target->push_back({drawable->SortingOrder(), drawable, {}});
            else if (auto* mask = dynamic_cast<SpriteMask*>(owned.get()))
                _masks.push_back(mask);
        }
    }
    for (Node* child : node.Children())
        Collect(*child, *target, insideCanvas);
}

void RenderSystem::DrawMasked(Drawable& drawable, DrawContext& context) {
    const std::optional<PixelRect> base = context.clip;
    const MaskInteraction mode = drawable.GetMaskInteraction();
    if (mode == MaskInteraction::None) {
        if (context.ApplyClip()) drawable.Draw(context);
        return;
    }
    // Inside mode draws once per mask that affects the drawable, and not at all without one;
    // outside mode without one draws the drawable whole.
    bool anyMask = false;
    for (const MaskRect& m : _maskRects) {
        if (!m.mask->Affects(drawable.SortingOrder())) continue;
        anyMask = true;
        if (mode == MaskInteraction::VisibleInsideMask) {
            context.Narrow(m.rect);
            if (context.ApplyClip()) drawable.Draw(context);
            context.clip = base;
            continue;
        }
        // Outside a rectangle: the four bands around it, each drawn once.
        const PixelRect all = base.value_or(PixelRect{0, 0, _renderer.Width(), _renderer.Height()});
        const PixelRect& r = m.rect;
        // With `all` {0,0,100,100} and a mask {20,30,40,50} the bands are {0,0,100,30},
        // {0,80,100,20}, {0,30,20,50} and {60,30,40,50}: they meet without overlapping, so
        // translucent pixels are not blended twice.
        const PixelRect bands[4] = {{all.x, all.y, all.w, r.y - all.y},
                                    {all.x, r.y + r.h, all.w, all.y + all.h - (r.y + r.h)},
                                    {all.x, r.y, r.x - all.x, r.h},
                                    {r.x + r.w, r.y, all.x + all.w - (r.x + r.w), r.h}};
        for (const PixelRect& band : bands) {
            // A mask reaching past `all` gives bands of negative size or partly outside; the
            // intersection cuts them, and empty ones are skipped.
            context.clip = all.Intersect(band);
            if (!context.clip->Empty() && context.ApplyClip()) drawable.Draw(context);
        }
        context.clip = base;
        break; // only the first mask shapes the outside
    }
    if (!anyMask && mode == MaskInteraction::VisibleOutsideMask && context.ApplyClip())
        drawable.Draw(context);
}

// A group's children are sorted only among themselves: a child of order 100 in a group of order 5
// is still drawn before an outside item of order 6.
void RenderSystem::DrawItems(std::vector<Item>& items, DrawContext& context) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    for (Item& item : items) {
        if (!item.component) {
            DrawItems(item.children, context);
        } else if (auto* layer = dynamic_cast<CanvasLayer*>(item.component)) {
            DrawContext inner = context;
            if (inner.ApplyClip()) layer->DrawLayer(inner);
        } else {
            // The static cast holds because Collect stores only canvases, drawables and, for
            // groups, nullptr.
            DrawMasked(*static_cast<Drawable*>(item.component), context);
        }
    }
}

void RenderSystem::OnRender(Scene& scene) {
    if (_drawEveryFrame) Draw(scene);
}

void RenderSystem::Draw(Scene& scene) {
    const Letterbox box = CurrentLetterbox();
    const PixelRect canvasRect = box.Rect();
    Camera* camera = MainCamera(scene);
    _renderer.BeginFrame(Color::Black());

    // These hold raw pointers from the previous draw, whose components may be gone by now.
    _screenLayers.clear();
    _masks.clear();
    std::vector<Item> world;
    for (Node* root : scene.Roots())
        Collect(*root, world, false);

    std::stable_sort(
        _screenLayers.begin(), _screenLayers.end(),
        [](const CanvasLayer* a, const CanvasLayer* b) { return a->SortingOrder() < b->SortingOrder(); });
    // The same mapping as Letterbox::ToPixels, as coefficients: at scale 0.5 with no offset, `by`
    // is 960 and canvas height 1920 lands on pixel row 0.
    Projection canvas;
    canvas.ax = box.scale;
    canvas.bx = box.x;
    canvas.ay = -box.scale;
    canvas.by = box.y + ReferenceHeight * box.scale;
    // What lies beneath the topmost layer that hides it all (a page's opaque backdrop) is not drawn:
    // neither the background, nor its pixels, nor the pictures it would rasterise.
    size_t firstLayer = 0;
    bool covered = false;
    // From the top down, stopping at the first layer that covers: if layer 3 of 0 to 4 does, only
    // 3 and 4 are drawn.
    for (size_t i = _screenLayers.size(); i-- > 0 && !covered;) {
        DrawContext context{_renderer, _textures, canvas, canvasRect, 1.0f};
        if (_screenLayers[i]->Covers(context)) firstLayer = i, covered = true;
    }

    if (!covered) {
        const Color background = camera ? camera->BackgroundColor() : Color::Black();
        const float w = ReferenceWidth * box.scale, h = ReferenceHeight * box.scale;
        _renderer.FillQuad(
            Quad{{{box.x, box.y}, {box.x + w, box.y}, {box.x + w, box.y + h}, {box.x, box.y + h}}},
            background);
    }
    if (camera && !covered) {
        // Canvas y points up and pixel y down, so the top-left corner pairs the smallest x with
        // the largest y.
        const Vec2 topLeft = box.ToPixels({camera->ViewBandMin().x, camera->ViewBandMax().y});
        const Vec2 bottomRight = box.ToPixels({camera->ViewBandMax().x, camera->ViewBandMin().y});
        const Quad band{{topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}}};
        DrawContext context{_renderer, _textures, camera->ToPixels(box), canvasRect.Intersect(band.Bounds()),
                            1.0f,      _watcher};
        context.textScale = _textScale;
        _maskRects.clear();
        for (const SpriteMask* m : _masks) {
            // The mask is centred on its node: a size of 200 x 100 runs from (-100, -50) to (100,
            // 50).
            const Vec2 half = m->Size() * 0.5f;
            _maskRects.push_back({m, context.NodeRect(m->GetNode(), -half, half)});
        }
        DrawItems(world, context);
    }

    for (size_t i = firstLayer; i < _screenLayers.size(); ++i) {
        DrawContext context{_renderer, _textures, canvas, canvasRect, 1.0f, _watcher};
        context.textScale = _textScale;
        if (context.ApplyClip()) _screenLayers[i]->DrawLayer(context);
    }
    _renderer.SetClip(std::nullopt);
    _renderer.EndFrame();
}

} // namespace lb
