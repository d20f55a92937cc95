// The sound device path on SDL's silent driver: the mixer is opened at run time, so a wrong library
// name or a missing function shows only here.

#include "platform/audio/AudioPlayer.h"
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace lb {
namespace {

TEST(SoundDevice, TheMixerOpensAndPlaysRecipesOnFirstUse) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> device = CreateSdlAudioBackend();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(device->DeviceName().rfind("dummy", 0), 0u) << device->DeviceName();
    std::string error;
    std::optional<SoundBank> bank = SoundBank::FromJson(nlohmann::json::parse(R"({
        "sounds": {"blip": {"voices": [{"wave": "sine", "from": 880, "length": 0.05}]}},
        "tunes": {"loop": {"tempo": 120, "tracks": [{"wave": "square", "notes": "C4 E4"}]}}})"),
                                                        "test.json", error);
    ASSERT_TRUE(bank) << error;
    AudioPlayer player(std::move(*bank), std::move(device));
    EXPECT_TRUE(player.PlayOneShot(AudioSource::Interface, "blip"));
    // The loop is made on a worker; asked for again, stopped and asked for once more meanwhile, the
    // device makes it once and closes cleanly with the worker perhaps still at it.
    EXPECT_TRUE(player.PlayLoop(AudioSource::Gameplay, "loop"));
    EXPECT_TRUE(player.PlayLoop(AudioSource::Gameplay, "loop"));
    EXPECT_TRUE(player.PlayOneShot(AudioSource::Interface, "blip")); // the device's copy, made once
    player.Stop(AudioSource::Gameplay);
    EXPECT_TRUE(player.PlayLoop(AudioSource::Interface, "loop"));
    EXPECT_FALSE(player.PlayOneShot(AudioSource::Interface, "missing"));
}

} // namespace
} // namespace lb
