/*
 * Checks the way from a scene to draw calls without a window: canvas and camera geometry, reading
 * SVG files and caching their textures, then whole frames through RenderSystem. The RenderPass
 * fixture puts sprites into a scene, runs a frame and reads the calls back from a recording
 * renderer, so that order, clips and corners can be compared as plain data. Particle bursts and
 * input are advanced frame by frame as well. Where SVG files are needed, they are written to the
 * temporary folder under names that hold the process id.
 */
#include "RecordingRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace lb {
namespace {

using test::RecordingRenderer;

// ---------------------------------------------------------------- geometry

TEST(Letterbox, FitsTheCanvasWholeAndCentred) {
    struct Case {
        int w, h;
        float x, y, scale;
    };
    // The smaller of width / 1080 and height / 1920 is the scale, and what is left over is split
    // evenly. For 1000x960 that is min(0.926, 0.5) = 0.5, a canvas 540 wide and bars of (1000 -
    // 540) / 2 = 230.
    const Case cases[] = {
        {540, 960, 0, 0, 0.5f},    // the default window: exact
        {1080, 1920, 0, 0, 1.0f},  // the reference size
        {1000, 960, 230, 0, 0.5f}, // too wide: bars left and right
        {540, 1200, 0, 120, 0.5f}, // too tall: bars above and below
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(box.x, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.y, c.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        // Going to pixels and back must return the same point, bars included.
        const Vec2 p = box.ToCanvas(box.ToPixels({100, 300}));
        EXPECT_NEAR(p.x, 100, 1e-3);
        EXPECT_NEAR(p.y, 300, 1e-3);
    }
    // y grows upward on the canvas and downward in pixels.
    const Letterbox box = Letterbox::Fit(540, 960);
    // The canvas's top edge is pixel row 0 and its bottom edge is row 1920 * 0.5 = 960.
    EXPECT_FLOAT_EQ(box.ToPixels({0, ReferenceHeight}).y, 0.0f);
    EXPECT_FLOAT_EQ(box.ToPixels({0, 0}).y, 960.0f);
}

TEST(Camera, MapsWorldViewportScreenAndPixelsConsistently) {
    Scene scene;
    Node& node = scene.CreateNode("Camera");
    node.SetPosition({3, 1});
    auto& camera = node.AddComponent<Camera>();
    // With size 4 around (3, 1) the view reaches from y = -3 to y = 5, and 4 * aspect to either
    // side. The points below are its centre, top and right edges.
    camera.SetOrthographicSize(4);
    const Vec2 centre = camera.WorldToViewportPoint({3, 1});
    EXPECT_FLOAT_EQ(centre.x, 0.5f);
    EXPECT_FLOAT_EQ(centre.y, 0.5f);
    const Vec2 top = camera.WorldToViewportPoint({3, 5}); // orthographic size is half the height
    EXPECT_FLOAT_EQ(top.y, 1.0f);
    const Vec2 right = camera.WorldToViewportPoint({3 + 4 * Camera::Aspect(), 1});
    EXPECT_FLOAT_EQ(right.x, 1.0f);
    // This point lies outside the view (y = 7 gives 1.25), so it also shows that the mapping
    // doesn't clamp.
    const Vec2 back = camera.ViewportToWorldPoint(camera.WorldToViewportPoint({-2, 7}));
    EXPECT_NEAR(back.x, -2, 1e-4);
    EXPECT_NEAR(back.y, 7, 1e-4);

    // A window with side bars is used on purpose: a route that forgot the 230-pixel offset would
    // disagree with the other one.
    const Letterbox box = Letterbox::Fit(1000, 960);
    const Vec2 world{0.5f, -1.5f};
    const Vec2 viaScreen = box.ToPixels(camera.WorldToScreenPoint(world));
    const Vec2 direct = camera.ToPixels(box).Apply(world);
    EXPECT_NEAR(viaScreen.x, direct.x, 1e-3);
    EXPECT_NEAR(viaScreen.y, direct.y, 1e-3);
}

// ---------------------------------------------------------------- art

TEST(SpriteCatalog, ReadsTheSizeOfTheRootElement) {
    struct Case {
        const char* svg;
        bool ok;
        Vec2 size;
    };
    // Usable width and height attributes win over the viewBox, as the 10px by 20px row shows. When
    // they are missing or given in percent, the last two viewBox numbers are the size, separated
    // by spaces or commas. With neither, parsing fails.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)", true, {64, 32}},
        {R"(<?xml version="1.0"?><svg width='10px' height='20px' viewBox="0 0 5 5">)", true, {10, 20}},
        {R"(<svg viewBox="0 0 120 160">)", true, {120, 160}},
        {R"(<svg width="100%" height="100%" viewBox="0,0,30,40">)", true, {30, 40}},
        {R"(<svg stroke-width="3" height="9">)", false, {}}, // "stroke-width" is not "width"
        {R"(<svg>)", false, {}},
        {"not an svg at all", false, {}},
    };
    for (const Case& c : cases) {
        Vec2 size;
        EXPECT_EQ(SpriteCatalog::ParseSvgSize(c.svg, size), c.ok) << c.svg;
        if (c.ok) {
            EXPECT_EQ(size, c.size) << c.svg;
        }
    }
}

TEST(SpriteCatalog, KnowsAPictureOfOnePlainColourOnlyInItsExactShape) {
    const std::string root =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)";
    const std::optional<Color> none;
    // A colour comes back just for a single rect that fills the whole picture with an opaque hex
    // fill; attribute order, quotes and an explicit x or y of 0 don't matter. Any other element,
    // attribute or even a comment gives none, so a picture is never taken for plain when it isn't.
    // The short form #fa0 doubles each digit into ff, aa, 00.
    const struct Case {
        std::string svg;
        std::optional<Color> plain;
    } cases[] = {
        {root + "\n  <rect width=\"40\" height=\"20\" fill=\"#1b2150\"/>\n</svg>\n",
         Color::FromRgba8(0x1b, 0x21, 0x50)},
        {root + R"(<rect x="0" y='0' fill="#fa0" height="20" width="40" /></svg>)",
         Color::FromRgba8(0xff, 0xaa, 0x00)},
        {root + R"(<rect width="40" height="19" fill="#1b2150"/></svg>)", none},        // leaves a strip
        {root + R"(<rect x="1" width="40" height="20" fill="#1b2150"/></svg>)", none},  // shifted
        {root + R"(<rect width="40" height="20" rx="4" fill="#1b2150"/></svg>)", none}, // round corners
        {root + R"(<rect width="40" height="20" fill="#1b2150" opacity="0.5"/></svg>)", none},
        {root + R"svg(<rect width="40" height="20" fill="url(#g)"/></svg>)svg", none},
        {root + R"(<rect width="40" height="20"/></svg>)", none}, // black by default: not worth knowing
        {root + R"(<rect width="40" height="20" fill="#1b2150"/><circle r="3"/></svg>)", none},
        {root + R"(<!-- a note --><rect width="40" height="20" fill="#1b2150"/></svg>)", none},
        {R"(<svg width="40" height="20" viewBox="5 0 40 20">)"
         R"(<rect width="40" height="20" fill="#1b2150"/></svg>)",
         none},
        {R"(<svg width="40" height="20" opacity="0.5"><rect width="40" height="20" fill="#1b2150"/></svg>)",
         none},
        {R"(<svg width="40" height="20"/>)", none},
        {root + R"(<rect width="40" height="20" fill="#1b2150>)", none}, // cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteCatalog::ParsePlainColor(c.svg, {40, 20}), c.plain) << c.svg;
}

class ArtFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folder.
        _dir = std::filesystem::temp_directory_path() /
               ("lb_art_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that ended early may have left a folder of the same name, and its files would be
        // loaded too.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "icons");
        std::filesystem::create_directories(_dir / "units");
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete when Load reads it. A stream doesn't create folders, so relative must lie in
        // one made by SetUp.
        std::ofstream(_dir / relative) << text;
    }
    std::string Dir() const { return _dir.string(); }
    std::filesystem::path _dir;
};

TEST_F(ArtFolder, NamesPicturesByPathAndIconsAlsoByFileName) {
    Write("units/knight.svg", R"(<svg width="120" height="160"></svg>)");
    Write("icons/Coin.svg", R"(<svg viewBox="0 0 64 64"></svg>)");
    SpriteCatalog catalog;
    // Load returns an empty string on success and a description of the problem otherwise.
    ASSERT_EQ(catalog.Load(Dir()), "");
    ASSERT_NE(catalog.Find("units/knight"), nullptr);
    EXPECT_EQ(catalog.Find("units/knight")->naturalSize, (Vec2{120, 160}));
    ASSERT_NE(catalog.Find("Coin"), nullptr);
    // The short and the long name lead to the same picture. Outside icons there is no short name,
    // so plain "knight" is unknown.
    EXPECT_EQ(catalog.Find("Coin")->path, catalog.Find("icons/Coin")->path);
    EXPECT_EQ(catalog.Find("knight"), nullptr);
}

TEST_F(ArtFolder, ABrokenFileStopsTheLoadNamingIt) {
    Write("units/good.svg", R"(<svg width="1" height="1"></svg>)");
    Write("units/broken.svg", "<html></html>");
    SpriteCatalog catalog;
    const std::string problem = catalog.Load(Dir());
    // The good file beside it doesn't save the load. The message has to fit on one line, and a
    // folder that doesn't exist is named in the same way.
    EXPECT_NE(problem.find("broken.svg"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
    EXPECT_NE(SpriteCatalog().Load(Dir() + "/missing").find("missing"), std::string::npos);
}

TEST_F(ArtFolder, RasterisesOncePerSizeStep) {
    Write("units/knight.svg", R"(<svg width="100" height="200"></svg>)");
    SpriteCatalog catalog;
    ASSERT_EQ(catalog.Load(Dir()), "");
    NullRenderer renderer;
    TextureCache cache(renderer, catalog);
    // Width and height are in pixels. This first texture must also be the one returned after the
    // sizes in between, so going through other steps doesn't discard it.
    const TextureId first = cache.Get("units/knight", 50, 100);
    EXPECT_TRUE(first);
    // A punch of the scale between 100 and 110 pixels stays within one or two steps.
    for (float h = 100; h <= 110; h += 0.5f)
        cache.Get("units/knight", h / 2, h);
    EXPECT_LE(renderer.TexturesLoaded(), 2u);
    EXPECT_EQ(cache.Get("units/knight", 50, 100), first);
    // Steps only grow, and never pass the largest texture.
    int last = 0;
    for (float px = 1; px < 5000; px *= 1.07f) {
        const int step = TextureCache::SizeStep(px);
        // Sizes are rounded up, so a texture is not smaller than it is drawn until the limit: at
        // 3000 pixels a step of 2048 is enough.
        EXPECT_GE(step, std::min(px, 2048.0f));
        EXPECT_GE(step, last);
        last = step;
    }
    LogCapture log;
    EXPECT_FALSE(cache.Get("units/none", 10, 10));
    EXPECT_FALSE(cache.Get("units/none", 10, 10));
    EXPECT_EQ(log.Lines().size(), 1u); // an unknown name is reported once
}

// ---------------------------------------------------------------- the render pass

// A scene drawn by a recording renderer; each sprite is told apart by its tint's red channel.
class RenderPass : public ::testing::Test {
protected:
    // The picture has to be in the catalog under "box" before a sprite that uses it is drawn. The
    // camera stays at the origin with its default size unless a test changes it.
    RenderPass() {
        catalog.Add("box", WriteBox());
        scene.AddSystem<RenderSystem>(renderer, catalog);
        scene.CreateNode("Camera").AddComponent<Camera>();
    }
    static std::string WriteBox() {
        // One file per process: CTest runs the tests of this program side by side.
        const auto path =
            std::filesystem::temp_directory_path() / ("lb_render_box_" + std::to_string(::getpid()) + ".svg");
        std::ofstream(path) << R"(<svg width="100" height="100"></svg>)";
        return path.string();
    }
    // The id becomes the red channel, so 3 is stored as 0.3. Order and parent are what the tests
    // vary, and the new node's place in the scene decides ties.
    SpriteRenderer& Sprite(float id, int order, Node* parent = nullptr, Vec2 at = {}) {
        Node& n = scene.CreateNode("s", parent);
        n.SetLocalPosition(at);
        auto& s = n.AddComponent<SpriteRenderer>();
        s.SetSprite("box");
        s.SetSortingOrder(order);
        s.SetColor({id / 10.0f, 1, 1, 1});
        return s;
    }
    // Runs one frame and turns red back into ids, in the order of drawing. 0.3 isn't exact in a
    // float, so the product is rounded, not cut off. A sprite drawn in several pieces appears
    // several times.
    std::vector<int> DrawnIds() {
        scene.RunFrame(1.0f / 60);
        std::vector<int> ids;
        for (const auto& c : renderer.Textures())
            ids.push_back(static_cast<int>(std::lround(c.color.r * 10)));
        return ids;
    }
    // The renderer and the catalog come before the scene so that they are destroyed after it, as
    // its RenderSystem is built on both.
    RecordingRenderer renderer;
    SpriteCatalog catalog;
    Scene scene;
};

TEST_F(RenderPass, SortsBySortingOrderThenSceneOrder) {
    Sprite(1, 5);
    Sprite(2, -3);
    Sprite(3, 5);
    Sprite(4, 0);
    // Sprites 1 and 3 share order 5, so the one created first is drawn first.
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(RenderPass, ASortingGroupSortsAsOneItem) {
    Node& group = scene.CreateNode("group");
    group.AddComponent<SortingGroup>().SetSortingOrder(5);
    Sprite(1, 100, &group); // inside: 100 counts only within the group
    Sprite(2, -100, &group);
    Sprite(3, 6);
    Sprite(4, 4);
    // The group as a whole stands at 5, between 4 and 6. Without it, -100 would put sprite 2 first
    // and 100 would put sprite 1 last.
    EXPECT_EQ(DrawnIds(), (std::vector<int>{4, 2, 1, 3}));
}

// Three different ways to be invisible: an inactive node, a disabled component and an alpha of 0.
TEST_F(RenderPass, InactiveAndDisabledDrawNothing) {
    Sprite(1, 0).GetNode().SetActive(false);
    Sprite(2, 0).SetEnabled(false);
    Sprite(3, 0).SetAlpha(0.0f);
    Sprite(4, 0);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{4}));
}

TEST_F(RenderPass, MasksClipTheDrawablesThatAskForIt) {
    Node& maskNode = scene.CreateNode("mask");
    maskNode.SetPosition({1, 1});
    auto& mask = maskNode.AddComponent<SpriteMask>();
    mask.SetSize({2, 2});
    Sprite(1, 0).SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    Sprite(2, 0).SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    Sprite(3, 0);
    scene.RunFrame(1.0f / 60);
    const auto draws = renderer.Textures();
    // Camera at the origin, size 5: 960 / 10 = 96 pixels per unit; the mask spans world (0..2, 0..2).
    const PixelRect maskRect{270, 288, 192, 192};
    // The inside sprite is one draw cut to the mask. The outside sprite is drawn four times, once
    // for each band around the mask, and the unmasked sprite once. All share order 0, so they come
    // in scene order.
    ASSERT_EQ(draws.size(), 1u + 4u + 1u);
    EXPECT_EQ(draws[0].clip, maskRect);
    for (int band = 1; band <= 4; ++band) {
        ASSERT_TRUE(draws[band].clip);
        EXPECT_TRUE(draws[band].clip->Intersect(maskRect).Empty()) << band; // outside only
    }
    EXPECT_EQ(draws[5].clip, (PixelRect{0, 0, 540, 960}));

    // A custom range leaves orders outside it alone: an inside-only sprite then shows nowhere.
    mask.SetRange(10, 20);
    // The sprites have order 0, outside 10 to 20. The outside-only one is therefore drawn whole,
    // in one piece instead of four.
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3}));
}

TEST_F(RenderPass, TheCameraCutsTheWorldToItsViewBand) {
    scene.Find("Camera")->GetComponent<Camera>()->SetViewBand({0, 410}, {1080, 1920});
    // The canvas counts upward from the bottom, so the band's lower edge at 410 is pixel row 960 -
    // 410 / 2 = 755, and its top at 1920 is row 0.
    const PixelRect band{0, 0, 540, 755}; // the output is at half the reference canvas's scale
    Node& maskNode = scene.CreateNode("mask");
    // Four units down is row 480 + 4 * 96 = 864, below the band's end at 755, so the clips made by
    // the mask have to be cut by the band as well.
    maskNode.SetPosition({0, -4});
    maskNode.AddComponent<SpriteMask>().SetSize({2, 2});
    Sprite(1, 0, nullptr, {0, -4}); // below the band
    Sprite(2, 0, nullptr, {0, -4}).SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    Sprite(3, 0, nullptr, {0, -4}).SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    scene.RunFrame(1.0f / 60);
    const auto draws = renderer.Textures();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].clip, band);
    for (const test::DrawCall& d : draws) {
        ASSERT_TRUE(d.clip);
        // Cutting a clip to the band leaves it unchanged exactly when it lies within the band
        // already.
        EXPECT_EQ(d.clip->Intersect(band), *d.clip);
    }
}

// A camera far from the origin (content can put it near 2^31 or beyond), where a float holds a position
// only to within hundreds of units: a big sprite in front of it covers the target, the sprite left at
// the origin draws nothing, and a mask back there still lets a sprite outside it show whole.
TEST_F(RenderPass, ACameraFarFromTheOriginDrawsWhatIsInFrontOfIt) {
    const Vec2 cameras[] = {{2147483000.0f, 0.0f}, {-2147483000.0f, 2147483000.0f}, {1e30f, -1e30f}};
    Node& maskNode = scene.CreateNode("mask");
    maskNode.AddComponent<SpriteMask>().SetSize({2, 2});
    Sprite(1, 0); // at the origin
    Node& near = Sprite(2, 0).GetNode();
    Node& outside = Sprite(3, 0).GetNode();
    outside.GetComponent<SpriteRenderer>()->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    const PixelRect target{0, 0, 540, 960};
    for (const Vec2 at : cameras) {
        // Makes the sprite far larger than the rounding error. Just below 2^31 neighbouring floats
        // are 128 apart, while the scale is about 214748, so the target stays covered however the
        // position is rounded.
        const float size = std::max(std::fabs(at.x), std::fabs(at.y)) * 1e-4f;
        scene.Find("Camera")->SetPosition(at);
        for (Node* n : {&near, &outside}) {
            n->SetPosition(at);
            n->SetLocalScale({size, size});
        }
        scene.RunFrame(1.0f / 60);
        std::vector<test::DrawCall> mine, outsides;
        for (const test::DrawCall& d : renderer.Textures()) {
            const int id = static_cast<int>(std::lround(d.color.r * 10));
            EXPECT_NE(id, 1) << at.x << "," << at.y << ": the sprite left at the origin is off the target";
            (id == 2 ? mine : outsides).push_back(d);
        }
        ASSERT_EQ(mine.size(), 1u) << at.x << "," << at.y;
        // The quad may reach far beyond the target; what matters is that it covers all of it.
        EXPECT_EQ(mine[0].quad.Bounds().Intersect(target), target) << at.x << "," << at.y;
        // The sprite may be drawn in several pieces, so their visible areas are added up. They
        // must come to the full 540 * 960 = 518400 pixels.
        int64_t shown = 0;
        for (const test::DrawCall& d : outsides) {
            ASSERT_TRUE(d.clip);
            const PixelRect part = d.clip->Intersect(target);
            shown += int64_t{part.w} * part.h;
        }
        EXPECT_EQ(shown, int64_t{540} * 960) << at.x << "," << at.y << ": the far mask hides nothing";
    }
}

TEST_F(RenderPass, FlipsByNegativeScale) {
    Node& n = Sprite(1, 0).GetNode();
    scene.RunFrame(1.0f / 60);
    // Taken as a copy, because the next frame clears the recorded calls.
    const Quad plain = renderer.Textures().at(0).quad;
    n.SetLocalScale({-1, 1});
    scene.RunFrame(1.0f / 60);
    const Quad flipped = renderer.Textures().at(0).quad;
    // Corners 0 and 1 are the two ends of one horizontal edge. A negative x scale swaps them and
    // leaves their height alone.
    EXPECT_FLOAT_EQ(flipped.p[0].x, plain.p[1].x); // the picture's left edge is drawn on the right
    EXPECT_FLOAT_EQ(flipped.p[1].x, plain.p[0].x);
    EXPECT_FLOAT_EQ(flipped.p[0].y, plain.p[0].y);
}

TEST(NullRenderer, CountsEveryDraw) {
    NullRenderer renderer;
    SpriteCatalog catalog;
    const auto path =
        std::filesystem::temp_directory_path() / ("lb_null_box_" + std::to_string(::getpid()) + ".svg");
    std::ofstream(path) << R"(<svg width="10" height="10"></svg>)";
    catalog.Add("box", path.string());
    Scene scene;
    scene.AddSystem<RenderSystem>(renderer, catalog);
    scene.CreateNode("Camera").AddComponent<Camera>();
    for (int i = 0; i < 3; ++i)
        scene.CreateNode("s").AddComponent<SpriteRenderer>().SetSprite("box");
    scene.RunFrame(1.0f / 60);
    // All three sprites lie at the same spot and are still counted one by one, as nothing is
    // skipped for being covered.
    EXPECT_EQ(renderer.Stats().quads, 3);
    EXPECT_EQ(renderer.Stats().rects, 1); // the camera's background
    EXPECT_EQ(renderer.Frames(), 1);
}

// ---------------------------------------------------------------- particles

TEST(ParticleBurst, ReportsOnceWhenTheLastParticleDies) {
    Scene scene;
    ParticleBurstDef def;
    def.count = 5;
    def.minLifetime = 0.2f;
    def.maxLifetime = 0.5f;
    auto& burst = scene.CreateNode("fx").AddComponent<ParticleBurst>(def);
    int stopped = 0;
    burst.Stopped().Add([&] { ++stopped; });
    // Lets the component start before Play is called.
    scene.RunFrame(0.1f);
    burst.Play();
    EXPECT_TRUE(burst.IsPlaying());
    EXPECT_EQ(burst.AliveCount(), 5u);

    // The 60 frames come to 6 s, twelve times the longest lifetime of 0.5 s, so only a clock that
    // stands still can keep the burst alive.
    scene.GetTime().SetTimeScale(0); // scaled time: a paused game holds its effects
    for (int i = 0; i < 60; ++i)
        scene.RunFrame(0.1f);
    EXPECT_TRUE(burst.IsPlaying());
    scene.GetTime().SetTimeScale(1);
    // One second outlasts the longest lifetime. The frames after the last particle's death must
    // not report again, so stopped stays at 1.
    for (int i = 0; i < 10; ++i)
        scene.RunFrame(0.1f);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_EQ(stopped, 1);
}

// ---------------------------------------------------------------- input

TEST(Input, AFrameSeesWhatWasPushedBeforeIt) {
    Scene scene;
    Input& input = scene.AddSystem<Input>();
    // KeyOf treats upper and lower case as one key: the press is pushed as P, released as p and
    // asked for as p.
    input.PushKeyDown(KeyOf('P'));
    input.PushKeyUp(KeyOf('p')); // pressed and released between two frames
    input.PushKeyDown(Key::Return);
    input.PushText("hé");
    input.PushPointer(PointerAction::Down, {10, 20});
    scene.RunFrame(0.016f);
    // The key is up again by now, but the press is still reported for this one frame, so a quick
    // tap between two frames isn't lost.
    EXPECT_TRUE(input.GetKeyDown(KeyOf('p')));
    EXPECT_FALSE(input.GetKey(KeyOf('a')));
    EXPECT_TRUE(input.GetKey(Key::Return));
    EXPECT_EQ(input.TypedText(), "hé");
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), (Vec2{10, 20}));

    // Nothing was pushed before this frame. Presses, text and pointer events last for a single
    // frame, while a held key or pointer stays held until its release is pushed.
    scene.RunFrame(0.016f);
    EXPECT_FALSE(input.GetKeyDown(KeyOf('p')));
    EXPECT_FALSE(input.GetKeyDown(Key::Return)); // held, but no new press
    EXPECT_TRUE(input.GetKey(Key::Return));
    EXPECT_TRUE(input.TypedText().empty());
    EXPECT_TRUE(input.PointerEvents().empty());
    EXPECT_TRUE(input.PointerHeld());
}

} // namespace
} // namespace lb
