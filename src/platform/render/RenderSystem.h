#pragma once
// The render pass (phase 8 of the frame). Draw order:
//   1. the output is cleared to black (the letterbox bars) and the reference canvas to the main camera's
//      background colour;
//   2. the world, seen by the main camera (the first active Camera) and cut to its view band: drawables
//      and world-space canvases sorted by sorting order (ties keep scene order, depth first); a
//      SortingGroup sorts its subtree as one item at the group's order; sprite masks clip the drawables
//      that ask for it;
//   3. screen-space canvases over the world, by sorting order (ties keep scene order).
// Nothing is drawn outside the reference canvas.

#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/SceneSystem.h"

#include <vector>

namespace lb {

class Camera;
class Scene;
class SpriteMask;

class RenderSystem : public SceneSystem {
public:
    /// Both must outlive the system; the renderer's size may change between frames (window resize).
    RenderSystem(Renderer& renderer, const SpriteCatalog& catalog)
        : _renderer(renderer), _textures(renderer, catalog) {}

    /// Draws the frame, unless drawing every frame is turned off.
    void OnRender(Scene& scene) override;
    /// Draws the scene as it stands now (also between frames).
    void Draw(Scene& scene);
    /// Scripted sessions turn this off and draw only the frames they take pictures of.
    void SetDrawEveryFrame(bool draw) { _drawEveryFrame = draw; }
    /// Tells `watcher` of each piece the canvases draw from the next frame on (nullptr: none). The
    /// caller keeps it alive while it is set.
    void SetWatcher(DrawWatcher* watcher) { _watcher = watcher; }
    /// The player's text scale (1: as laid out), from the next draw on; see Label.
    void SetTextScale(float scale) { _textScale = scale; }
    float TextScale() const { return _textScale; }

    Renderer& GetRenderer() { return _renderer; }
    TextureCache& Textures() { return _textures; }
    const SpriteCatalog& Catalog() const { return _textures.Catalog(); }
    /// Where the reference canvas lies in the output now.
    Letterbox CurrentLetterbox() const { return Letterbox::Fit(_renderer.Width(), _renderer.Height()); }
    /// The first active, enabled camera in scene order, or nullptr.
    static Camera* MainCamera(const Scene& scene);

private:
    bool _drawEveryFrame = true;
    DrawWatcher* _watcher = nullptr;
    float _textScale = 1.0f;
    struct Item {
        int order = 0;
        Component* component = nullptr; // a Drawable, a CanvasLayer, or nullptr for a group
        std::vector<Item> children;     // a group's items
    };
    struct MaskRect {
        const SpriteMask* mask;
        PixelRect rect;
    };

    void Collect(Node& node, std::vector<Item>& items, bool insideCanvas);
    void DrawItems(std::vector<Item>& items, DrawContext& context);
    void DrawMasked(Drawable& drawable, DrawContext& context);

    Renderer& _renderer;
    TextureCache _textures;
    std::vector<CanvasLayer*> _screenLayers;
    std::vector<const SpriteMask*> _masks;
    std::vector<MaskRect> _maskRects;
};

} // namespace lb
