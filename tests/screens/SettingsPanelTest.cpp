#include "screens/SettingsPanel.h"
#include "config/SceneReferences.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/system/DesktopSettings.h"
#include "platform/ui/Button.h"
#include "presentation/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lb {
namespace {

namespace fs = std::filesystem;

// The settings page over a recording audio player, each step button a bare node.
struct SettingsPage : testing::Test {
    fs::path dir = fs::temp_directory_path() / "lb-settings-panel";
    Scene scene;
    NullAudioBackend* audio = nullptr;
    SettingsPanelDef def;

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
        def._panel = scene.CreateNode("Panel").Handle();
        scene.CreateNode("Settings").AddComponent<SettingsPanel>(def);
        scene.RunFrame(1.0f / 60.0f);
    }
    ~SettingsPage() override { fs::remove_all(dir); }
};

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

} // namespace
} // namespace lb
