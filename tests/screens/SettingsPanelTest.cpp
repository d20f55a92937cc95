#include "screens/SettingsPanel.h"

#include "config/SceneReferences.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/files/Catalogue.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/scene/Scene.h"
#include "platform/system/DesktopSettings.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lb {
namespace {

namespace fs = std::filesystem;

// The settings page over a recording audio player, each step button a bare node.
struct SettingsPage : testing::Test {
    // One folder a test: ctest runs them side by side.
    fs::path dir =
        fs::temp_directory_path() /
        ("lb-settings-panel-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    Scene scene;
    NullAudioBackend* audio = nullptr;
    SettingsPanelDef def;
    NullRenderer renderer;
    SpriteCatalog catalog;
    RenderSystem* render = nullptr;
    TweenSystem* tweens = nullptr;

    void Click(NodeHandle button) { scene.GetComponent<Button>(button)->Click(); }
    std::string TextOf(NodeHandle node) { return scene.GetComponent<Label>(node)->Text(); }
    Settings Stored() const { return SettingsFile::Open((dir / "settings.json").string()).Get(); }

    SettingsPage() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        scene.AddSystem<DesktopSettings>(SettingsFile::Open((dir / "settings.json").string()), nullptr);
        SoundBank bank;
        bank.Add({"volume_sample", 8000, {0, 100, 0}});
        auto backend = std::make_unique<NullAudioBackend>();
        audio = backend.get();
        scene.AddSystem<AudioPlayer>(std::move(bank), std::move(backend));
        SceneReferences& refs = scene.CreateNode("Registry").AddComponent<SceneReferences>();
        Node& sound = scene.CreateNode("Sound");
        sound.AddComponent<SoundManager>();
        refs.SoundManager = sound.Handle();
        auto button = [&] {
            Node& node = scene.CreateNode("Step");
            node.AddComponent<Button>();
            return node.Handle();
        };
        for (VolumeRow* row : {&def._masterVolume, &def._musicVolume, &def._soundVolume}) {
            row->down = button();
            row->up = button();
        }
        for (ChoiceRow* row : {&def._interfaceScale, &def._frameCap}) {
            row->down = button();
            row->up = button();
            row->text = scene.CreateNode("Choice").Handle();
            scene.Get(row->text)->AddComponent<Label>();
        }
        def._reducedMotion.button = button();
        def._language.button = button();
        def._language.text = scene.CreateNode("Language").Handle();
        scene.Get(def._language.text)->AddComponent<Label>();
        render = &scene.AddSystem<RenderSystem>(renderer, catalog);
        tweens = &TweenSystem::Of(scene);
        def._panel = scene.CreateNode("Panel").Handle();
        scene.CreateNode("Settings").AddComponent<SettingsPanel>(def);
        scene.RunFrame(1.0f / 60.0f);
    }
    ~SettingsPage() override {
        SetLanguage("en");
        fs::remove_all(dir);
    }
};

// Each press shows the next language at once, by its own name, and keeps it in the file; after the last
// comes English again.
TEST_F(SettingsPage, TheLanguageRowStepsThroughEveryLanguageAndKeepsTheChoice) {
    EXPECT_EQ(Stored().language, "") << "until chosen, the system's language";
    const auto languages = Languages();
    size_t at = 0;
    while (languages[at].code != CurrentLanguage().code)
        ++at;
    for (size_t i = 0; i < languages.size(); ++i) {
        Click(def._language.button);
        at = (at + 1) % languages.size();
        EXPECT_EQ(Stored().language, languages[at].code);
        EXPECT_EQ(CurrentLanguage().code, languages[at].code);
        EXPECT_EQ(TextOf(def._language.text), languages[at].name);
    }
}

// Each step sounds its sample at once, at the volume just set: the music's for the music's row, the
// sound's (master times sound) for the other two. The steps themselves do not tap.
TEST_F(SettingsPage, AVolumeStepSoundsItsSampleAtTheNewVolume) {
    const struct {
        NodeHandle button;
        float heard;
    } steps[] = {
        {def._musicVolume.down, 0.9f},      {def._musicVolume.down, 0.8f},
        {def._soundVolume.down, 0.9f},      {def._masterVolume.down, 0.9f * 0.9f},
        {def._musicVolume.up, 0.9f * 0.9f}, {def._soundVolume.up, 0.9f},
    };
    for (const auto& step : steps) {
        audio->Clear();
        scene.GetComponent<Button>(step.button)->Click();
        ASSERT_EQ(audio->Played().size(), 1u);
        EXPECT_EQ(audio->Played()[0].clip, "volume_sample");
        EXPECT_NEAR(audio->Played()[0].volume, step.heard, 1e-5f);
    }
}

// Each step is in force before the next frame (the text scale for the next draw, the motion for the
// next tween step) and in the file; the steps stop at the ends of what is offered.
TEST_F(SettingsPage, TheTextSizeReducedMotionAndFrameCapStepAndApplyAtOnce) {
    const struct {
        NodeHandle button;
        int scale, cap;
        bool reduced;
        const char *scaleText, *capText;
    } steps[] = {
        {def._interfaceScale.up, 115, 0, false, "115%", "Vsync"},
        {def._interfaceScale.up, 130, 0, false, "130%", "Vsync"},
        {def._interfaceScale.up, 130, 0, false, "130%", "Vsync"},
        {def._interfaceScale.down, 115, 0, false, "115%", "Vsync"},
        {def._frameCap.down, 115, 120, false, "115%", "120"},
        {def._frameCap.down, 115, 60, false, "115%", "60"},
        {def._frameCap.down, 115, 30, false, "115%", "30"},
        {def._frameCap.down, 115, 30, false, "115%", "30"},
        {def._frameCap.up, 115, 60, false, "115%", "60"},
        {def._reducedMotion.button, 115, 60, true, "115%", "60"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.scaleText + std::string(" ") + step.capText);
        Click(step.button);
        EXPECT_EQ(render->TextScale(), static_cast<float>(step.scale) / 100.0f);
        EXPECT_EQ(tweens->ReducedMotion(), step.reduced);
        EXPECT_EQ(Stored().interfaceScale, step.scale);
        EXPECT_EQ(Stored().frameCap, step.cap);
        EXPECT_EQ(Stored().reducedMotion, step.reduced);
        EXPECT_EQ(TextOf(def._interfaceScale.text), step.scaleText);
        EXPECT_EQ(TextOf(def._frameCap.text), step.capText);
    }
}

} // namespace
} // namespace lb
