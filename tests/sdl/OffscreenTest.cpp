// Offscreen pixel checks: what the software renderer really draws. No display is used.

#include "PngReader.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lb {
namespace {

namespace fs = std::filesystem;

// 540 x 960 pixels: half the reference canvas, so a canvas point (x, y) is pixel (x / 2, 480 - y / 2).
class Offscreen : public ::testing::Test {
protected:
    // The order matters: the squares must be on disk before the catalog loads the folder, and the
    // backend must exist before the render system is given its renderer. A failed ASSERT ends
    // SetUp early and the test body is skipped, but TearDown still runs.
    void SetUp() override {
        // The last argument 0 keeps a driver that is already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0); // should anything ask for video, there is none
        // One folder per test process: CTest runs the tests of this program side by side.
        art = fs::temp_directory_path() / ("lb_sdl_art_" + std::to_string(getpid()));
        fs::create_directories(art);
        WriteSquare("red", "#ff0000");
        WriteSquare("blue", "#0000ff");
        ASSERT_EQ(catalog.Load(art.string()), "");
        std::string error;
        backend = CreateSdlOffscreenBackend({}, error);
        ASSERT_TRUE(backend) << error;
        scene = std::make_unique<Scene>();
        scene->AddSystem<RenderSystem>(backend->GetRenderer(), catalog);
        Node& cam = scene->CreateNode("Camera");
        // The white background is what the tests expect wherever nothing is drawn, 0xFFFFFF.
        cam.AddComponent<Camera>().SetBackgroundColor(Color::White());
    }
    // The scene goes before the backend because its render system was built on the backend's
    // renderer. Both resets do nothing on null, so this also works after a SetUp that stopped
    // halfway.
    void TearDown() override {
        scene.reset();
        backend.reset();
        fs::remove_all(art);
    }
    void WriteSquare(const std::string& name, const std::string& fill) {
        std::ofstream(art / (name + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
            << R"(<rect width="100" height="100" fill=")" << fill << R"("/></svg>)";
    }
    // The pixel at output (x, y) as 0xRRGGBB after drawing one frame.
    uint32_t At(int x, int y) {
        // A frame is drawn only while the buffer is empty, so many reads share one picture. A test
        // that changes the scene after a read has to call pixels.clear(), or it goes on seeing the
        // old frame.
        if (pixels.empty()) {
            scene->RunFrame(1.0f / 60);
            pixels = backend->GetRenderer().ReadPixels();
        }
        // Rows of 540 pixels follow each other from the top, so (270, 480) is index 480 * 540 +
        // 270 = 259470. The shift drops the alpha byte, which is the lowest. An index past the end
        // throws, but an x of 540 or more reads from a later row.
        return pixels.at(static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) >> 8;
    }
    Node& Canvas() { return CreateCanvas(*scene, "Canvas").GetNode(); }

    fs::path art;
    SpriteCatalog catalog;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Scene> scene;
    // The last frame read by At, as 0xRRGGBBAA; empty means that the next At draws a new one.
    std::vector<uint32_t> pixels;
};

// Counts pixels of each colour at both ends of the line instead of probing single points, so the
// test does not depend on the exact shape or place of a glyph.
TEST_F(Offscreen, AColourTagDrawsItsRunInThatColour) {
    Node& canvas = Canvas();
    CreateLabel(canvas, {{"label", {0, 0}, {0, 0}, {0, 0}, {1000, 200}, {40, 1000}},
                         "MMMMMM <color=#00C000>MMMMMM</color>",
                         80,
                         Color::Black(),
                         TextAlign::Left});
    // Label box: pixels x 20..520, y 380..480; the first run on the left, the green one on the right.
    auto count = [&](int x0, int x1, auto pred) {
        int n = 0;
        for (int y = 380; y < 480; ++y)
            for (int x = x0; x < x1; ++x)
                n += pred(At(x, y));
        return n;
    };
    // The tag's green is 0, 192, 0. The margins also let in smoothed edge pixels that are mostly
    // green, while white and pale edges fail on red and blue.
    auto green = [](uint32_t p) {
        return ((p >> 16) & 0xFF) < 60 && ((p >> 8) & 0xFF) > 150 && (p & 0xFF) < 60;
    };
    // Only fully covered pixels are exactly black; smoothed edges are not counted.
    auto black = [](uint32_t p) { return p == 0x000000; };
    // Columns 150 to 299 are left out, because where the first run ends and the second begins
    // depends on the font's widths.
    const int leftGreen = count(20, 150, green), rightGreen = count(300, 520, green);
    const int leftBlack = count(20, 150, black), rightBlack = count(300, 520, black);
    EXPECT_EQ(leftGreen, 0);
    EXPECT_GT(leftBlack, 100);
    EXPECT_GT(rightGreen, 100);
    EXPECT_EQ(rightBlack, 0);
}

TEST_F(Offscreen, AnImageAtFillHalfCoversOnlyItsLeftHalf) {
    Node& canvas = Canvas();
    // Canvas 200..1000 x 800..1000 -> pixels 100..500 x 460..560.
    CreateImage(canvas,
                {{"bar", {0, 0}, {0, 0}, {0, 0}, {800, 200}, {200, 800}}, "red", Color::White(), 0.5f});
    // The bar is 400 pixels wide from x 100, so a fill of 0.5 ends at 100 + 200 = 300. The probes
    // at 295 and 305 stand five pixels to either side of that edge.
    EXPECT_EQ(At(110, 500), 0xFF0000u);
    EXPECT_EQ(At(295, 500), 0xFF0000u);
    EXPECT_EQ(At(305, 500), 0xFFFFFFu); // just right of the middle
    EXPECT_EQ(At(490, 500), 0xFFFFFFu);
}

TEST_F(Offscreen, AHigherSortingOrderDrawsOnTop) {
    // The name serves both as the node's name and as the sprite looked up in the catalog.
    auto sprite = [&](const char* name, int order, Vec2 at) {
        Node& n = scene->CreateNode(name);
        n.SetPosition(at);
        auto& s = n.AddComponent<SpriteRenderer>();
        s.SetSprite(name);
        s.SetSortingOrder(order);
    };
    // Creation order and sorting order are opposed on purpose: if nodes were drawn as they were
    // made, red would cover blue at the centre.
    sprite("blue", 2, {0, 0}); // made first, drawn last
    sprite("red", 1, {0.5f, 0});
    // 96 pixels per unit; the squares overlap around the centre (270, 480).
    EXPECT_EQ(At(270, 480), 0x0000FFu);
    // The red square is centred at 270 + 0.5 * 96 = 318, which takes it further right than the
    // blue one.
    EXPECT_EQ(At(340, 480), 0xFF0000u); // only the red one reaches here
    // Canvases too: the canvas with the higher order is drawn over the world and the lower canvas.
    Node& high = CreateCanvas(*scene, "High", CanvasMode::ScreenSpace, 3).GetNode();
    // Again the canvas with the higher order is made first, so creation order alone would give
    // blue.
    Node& low = CreateCanvas(*scene, "Low", CanvasMode::ScreenSpace, 1).GetNode();
    CreateImage(high, {{"a", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}}, "red"});
    CreateImage(low, {{"b", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}}, "blue"});
    // The buffer still holds the frame from before the canvases were made.
    pixels.clear();
    // The images are 100 canvas points wide in the bottom left corner, pixels 0..50 x 910..960, so
    // this point lies in both.
    EXPECT_EQ(At(20, 940), 0xFF0000u);
}

// Puts a red world sprite and a blue lower canvas under a page that fills the output, then swaps
// the page's sprite and alpha. The number of textures made tells whether the hidden things were
// skipped or merely painted over.
TEST_F(Offscreen, APageWithAnOpaqueBackdropHidesAndSkipsWhatLiesBeneath) {
    WriteSquare("green", "#00ff00"); // one plain colour: filled, never rasterised
    // The same solid green square, but drawn as a path: it does get a texture, which is why its
    // case expects a count of 1.
    std::ofstream(art / "drawn.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                                     << R"(<path d="M0 0H100V100H0Z" fill="#00ff00"/></svg>)";
    std::ofstream(art / "glass.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
        << R"(<rect width="100" height="100" fill="#00ff00" fill-opacity="0.5"/></svg>)";
    // The folder is loaded again because SetUp's load ran before these three files existed.
    ASSERT_EQ(catalog.Load(art.string()), "");
    Node& world = scene->CreateNode("world");
    world.AddComponent<SpriteRenderer>().SetSprite("red");
    Node& below = CreateCanvas(*scene, "Below", CanvasMode::ScreenSpace, 1).GetNode();
    CreateImage(below, {{"b", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}}, "blue"});
    Node& page = CreateCanvas(*scene, "Page", CanvasMode::ScreenSpace, 2).GetNode();
    // The reference is kept so that every case changes this one image rather than adding another
    // page.
    Image& backdrop = CreateImage(page, {RectDef::Fill("Backdrop"), "green"});
    TextureCache& textures = scene->GetSystem<RenderSystem>()->Textures();
    struct Case {
        const char* sprite;
        float alpha;
        bool hides;
        // The count builds up from case to case, so the hiding cases must come before those that
        // let red show and get its texture made.
        size_t textures; // made so far, when it hides
    };
    // Only a picture without a single see-through pixel, drawn at full alpha, hides the rest.
    for (const Case& c : {Case{"green", 1.0f, true, 0}, Case{"drawn", 1.0f, true, 1},
                          Case{"green", 0.5f, false, 0}, Case{"glass", 1.0f, false, 0}}) {
        SCOPED_TRACE(std::string(c.sprite) + " at alpha " + std::to_string(c.alpha));
        backdrop.SetSprite(c.sprite);
        backdrop.SetColor(Color::White().WithAlpha(c.alpha));
        // Changing the sprite or colour does not empty the buffer, so without this the first
        // case's picture would be read each time.
        pixels.clear();
        // The centre lies over the red sprite, the corner over the blue image. These calls also
        // fill the buffer that is counted below.
        const uint32_t centre = At(270, 480), corner = At(20, 940);
        if (c.hides) {
            // The raw buffer still has its alpha byte, so opaque green is 0x00FF00FF here and not
            // 0x00FF00.
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x00FF00FFu), 540 * 960)
                << "every pixel, edges too";
            EXPECT_EQ(textures.Count(), c.textures) << "nothing beneath is rasterised";
        } else {
            // Half green over full red leaves red at about 127, well above 60; the same holds for
            // blue in the corner.
            EXPECT_GT(centre >> 16, 60u) << "the world's red shows through";
            EXPECT_GT(corner & 0xFFu, 60u) << "the lower canvas's blue shows through";
        }
    }
    EXPECT_EQ(textures.Count(), 3u); // drawn; then red once seen (the blue square is plain); glass
}

// Checks two ways of clipping in one frame: a world mask on a sprite and a viewport on scroll
// content. Each has probes inside and just outside its edge.
TEST_F(Offscreen, MasksClipSpritesAndScrollViews) {
    Node& maskNode = scene->CreateNode("mask");
    maskNode.AddComponent<SpriteMask>().SetSize({1, 1}); // pixels 222..318 x 432..528
    Node& s = scene->CreateNode("red");
    auto& red = s.AddComponent<SpriteRenderer>();
    red.SetSprite("red");
    // Three units are 288 pixels, so the sprite spans 126..414 x 336..624 and the mask alone
    // decides what is seen around it.
    red.SetSize({3, 3});
    red.SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    Node& canvas = Canvas();
    // The content is 1000 points wide, so unclipped it would reach pixel 500 instead of stopping
    // at 100.
    ScrollView& scroll = CreateScrollView(
        canvas, {{{"view", {0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0}}, "", Color::Clear()}, {1000, 1000}});
    CreateImage(*scroll.Content(), {RectDef::Fill("content"), "blue"});
    EXPECT_EQ(At(270, 480), 0xFF0000u);
    EXPECT_EQ(At(240, 450), 0xFF0000u);
    EXPECT_EQ(At(200, 480), 0xFFFFFFu); // inside the sprite, outside the mask
    EXPECT_EQ(At(270, 420), 0xFFFFFFu);
    EXPECT_EQ(At(50, 910), 0x0000FFu);  // inside the viewport (pixels 0..100 x 860..960)
    EXPECT_EQ(At(150, 910), 0xFFFFFFu); // the content goes on, the viewport does not
    EXPECT_EQ(At(50, 800), 0xFFFFFFu);
}

// Draws the same scene with scaled copies off and then on, and requires equal pixels. The sprites
// cover the hard cases: fractional sizes, a mask's edge, mirroring, tint with alpha, and the
// output's border.
TEST_F(Offscreen, KeptScaledCopiesDrawTheSamePixelsAsStretchingEachFrame) {
    // Detail a stretch blurs: stripes, a see-through circle, an edge left transparent.
    std::ofstream(art / "detail.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60">)"
        << R"(<rect x="4" width="92" height="60" fill="#204080"/>)"
        << R"(<rect x="10" y="10" width="7" height="40" fill="#ffcc00"/>)"
        << R"(<circle cx="60" cy="30" r="22" fill="#ff2020" fill-opacity="0.6"/></svg>)";
    ASSERT_EQ(catalog.Load(art.string()), "");
    auto sprite = [&](Vec2 at, Vec2 size, Color tint, bool masked) {
        Node& n = scene->CreateNode("detail");
        n.SetPosition(at);
        auto& s = n.AddComponent<SpriteRenderer>();
        s.SetSprite("detail");
        // A negative width mirrors the sprite; 1.13 units are 108.48 pixels, so the edges do not
        // fall on whole pixels.
        s.SetSize(size);
        s.SetColor(tint);
        if (masked) s.SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    };
    scene->CreateNode("mask").AddComponent<SpriteMask>().SetSize({1, 1});   // pixels 222..318 x 432..528
    sprite({0.2f, 0.1f}, {1.13f, 0.7f}, Color::White(), true);              // crosses the mask's edge
    sprite({-1.5f, 2.0f}, {-1.37f, 0.83f}, Color::White(), false);          // mirrored
    sprite({1.2f, -2.2f}, {0.91f, 0.55f}, {0.5f, 1.0f, 0.8f, 0.7f}, false); // tinted, see-through
    sprite({-2.7f, -4.6f}, {1.4f, 0.9f}, Color::White(), false);            // partly off the output
    // Only the last of three frames is returned, so anything kept from an earlier frame has had
    // the chance to be used again.
    auto frames = [&](bool keep) {
        dynamic_cast<SdlRenderer&>(backend->GetRenderer()).KeepScaledCopies(keep);
        for (int i = 0; i < 3; ++i)
            scene->RunFrame(1.0f / 60);
        return backend->GetRenderer().ReadPixels();
    };
    const std::vector<uint32_t> stretched = frames(false);
    const std::vector<uint32_t> kept = frames(true);
    // Without this the comparison could pass with no copy ever made.
    EXPECT_GE(dynamic_cast<SdlRenderer&>(backend->GetRenderer()).ScaledCopies(), 3u)
        << "the copies were used";
    // This must stop the test on a difference: the mismatch below walks the second buffer for the
    // length of the first.
    ASSERT_EQ(kept.size(), stretched.size());
    // An offset equal to the size means no difference. Otherwise offset / 540 is the row and
    // offset % 540 the column of the first one.
    EXPECT_EQ(std::mismatch(kept.begin(), kept.end(), stretched.begin()).first - kept.begin(),
              static_cast<std::ptrdiff_t>(kept.size()))
        << "the first differing pixel";
}

TEST_F(Offscreen, BrokenArtAndMissingFontsNameTheFile) {
    std::ofstream(art / "broken.svg") << "<svg width=\"10\" height=\"10\"><path d=\"M 0 0 L";
    std::string error;
    backend->GetRenderer().LoadSvg((art / "missing.svg").string(), 10, 10, error);
    EXPECT_NE(error.find("missing.svg"), std::string::npos) << error;
    EXPECT_NE(SdlRenderer::CheckFont("/nowhere/font.ttf").find("/nowhere/font.ttf"), std::string::npos);
    EXPECT_EQ(SdlRenderer::CheckFont(SdlRenderer::DefaultFontPath()), "");
    // The start's check, which opens no font engine, refuses what the engine would.
    std::ofstream(art / "text.ttf") << "not a font at all";
    // Three kinds of bad path: one that does not exist, a file that is not a font, and a folder.
    for (const fs::path& bad : {fs::path("/nowhere/font.ttf"), art / "text.ttf", art}) {
        // This is the free function, not SdlRenderer::CheckFont used above; both answer with an
        // empty text when the font is good.
        const std::string problem = CheckFont(bad.string());
        EXPECT_NE(problem.find(bad.string()), std::string::npos) << bad;
        // The message has to fit on one line.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
    EXPECT_EQ(CheckFont(SdlRenderer::DefaultFontPath()), "");
    SdlBackendDef def;
    def.fontPath = "/nowhere/font.ttf";
    EXPECT_FALSE(CreateSdlOffscreenBackend(def, error));
    // The string still held the message about missing.svg, so finding the font's path shows that
    // the failed creation wrote its own.
    EXPECT_NE(error.find("/nowhere/font.ttf"), std::string::npos);
}

// Overlapping red and half-transparent blue plus smoothed text give blended values, which a wrong
// channel order or a lossy step in saving would change.
TEST_F(Offscreen, SavesTheFrameAsPngThatReadsBackToItsPixels) {
    Node& canvas = Canvas();
    CreateImage(canvas, {{"red", {0, 0}, {0, 0}, {0, 0}, {300, 200}, {40, 60}}, "red"});
    CreateImage(
        canvas,
        {{"glass", {0, 0}, {0, 0}, {0, 0}, {300, 200}, {200, 100}}, "blue", Color::White().WithAlpha(0.5f)});
    CreateLabel(canvas, {{"text", {0, 0}, {0, 0}, {0, 0}, {800, 200}, {100, 1200}},
                         "Screenshot",
                         90,
                         Color::Black(),
                         TextAlign::Left});
    scene->RunFrame(1.0f / 60);
    // No frame runs between this read and the save, so both see the same picture. At is not used
    // because it would drop the alpha byte.
    const std::vector<uint32_t> drawn = backend->GetRenderer().ReadPixels();
    const fs::path file = art / "shot.png";
    ASSERT_EQ(backend->SaveScreenshot(file.string()), "");
    std::ifstream in(file, std::ios::binary);
    const test::Picture read = test::ReadPng(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(read.width, 540);
    EXPECT_EQ(read.height, 960);
    // Compared inside EXPECT_TRUE so that a failure does not print the two buffers.
    EXPECT_TRUE(read.pixels == drawn);
    // The folders are missing, and the failure has to come back as a text.
    EXPECT_NE(backend->SaveScreenshot((art / "no/such/folder/shot.png").string()), "");
}

} // namespace
} // namespace lb
