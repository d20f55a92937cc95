// The game's own sounds in the game's own scene: every sound the interface, the menus and a refused
// tap ask for by name is in the sound bank, so none of them is silently missing.

#include "GameSceneFixture.h"

#include "config/SceneReferences.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Log.h"
#include "presentation/TapFeedback.h"

#include <gtest/gtest.h>

namespace lb::test {
namespace {

TEST(GameSound, EverySoundTheInterfaceNamesIsInTheBank) {
    LogCapture log;
    GameSceneFixture game(true);
    ASSERT_EQ(game.error, "");
    auto* audio = game.scene.GetSystem<AudioPlayer>();
    ASSERT_NE(audio, nullptr);
    auto* null = dynamic_cast<NullAudioBackend*>(&audio->Backend());
    ASSERT_NE(null, nullptr);
    SceneReferences& refs = *SceneReferences::Registered(game.scene);
    for (InterfaceSound sound :
         {InterfaceSound::Tap, InterfaceSound::Tab, InterfaceSound::Purchase, InterfaceSound::Refused,
          InterfaceSound::PopupOpen, InterfaceSound::PopupClose})
        refs.PlayInterfaceSound(sound);
    refs.PlayVolumeSample(true);
    refs.PlayVolumeSample(false);
    RefuseTap(game.scene, {}); // the refusal's own sound, named in its layout
    game.Run(120);             // the menu music comes in
    EXPECT_EQ(audio->CurrentClip(AudioSource::Gameplay), "menu");
    for (const LogLine& line : log.Lines())
        EXPECT_EQ(line.text.find("Audio: no sound named"), std::string::npos) << line.text;
    EXPECT_GE(null->Count(), 10u);
}

} // namespace
} // namespace lb::test
