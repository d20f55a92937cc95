#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lb {
namespace {

class Sizes : public DrawWatcher {
public:
    std::map<std::string, float> drawn; // the label's node name: the pixel size of its text
    void Drawn(const DrawnPiece& piece) override {
        if (!piece.text.empty()) drawn[piece.node->Name()] = piece.pixelSize;
    }
};

// The player's text scale reaches every label as it is drawn: a label with room grows by all of it, one
// whose box holds its text only just keeps its size, and a smaller scale shrinks every label.
TEST(TextScale, ALabelGrowsAsFarAsItsBoxAllowsFromTheNextDraw) {
    Scene scene;
    NullRenderer renderer(1080, 1920); // one pixel to a canvas unit
    SpriteCatalog catalog;
    RenderSystem& render = scene.AddSystem<RenderSystem>(renderer, catalog);
    render.SetDrawEveryFrame(false);
    Node& canvas = CreateCanvas(scene, "Canvas").GetNode();
    // The fixed metrics: a line is 1.2 font sizes tall, a letter 0.6 wide.
    CreateLabel(canvas, {.rect = {"Roomy", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 200}, {0, 300}},
                         .text = "Ready",
                         .fontSize = 50});
    CreateLabel(canvas, {.rect = {"Tight", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 60}, {0, 0}},
                         .text = "Ready",
                         .fontSize = 50});
    CreateLabel(canvas, {.rect = {"Wrapped", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, -400}},
                         .text = "A line long enough to wrap in its box",
                         .fontSize = 40,
                         .wrap = true});
    Sizes sizes;
    render.SetWatcher(&sizes);
    const struct {
        float scale;
        float roomy, tight, wrapped;
    } cases[] = {{1.0f, 50, 50, 40}, {1.3f, 65, 50, 52}, {0.9f, 45, 45, 36}, {1.15f, 57.5f, 50, 46}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        render.SetTextScale(c.scale);
        scene.RunFrame(1.0f / 60.0f);
        render.Draw(scene);
        EXPECT_NEAR(sizes.drawn["Roomy"], c.roomy, 0.51f);
        EXPECT_NEAR(sizes.drawn["Tight"], c.tight, 0.51f);
        EXPECT_NEAR(sizes.drawn["Wrapped"], c.wrapped, 0.51f);
    }
}

} // namespace
} // namespace lb
