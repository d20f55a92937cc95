// The sound device path on SDL's silent driver: the mixer is opened at run time, so a wrong library
// name or a missing function shows only here.

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <thread>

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

// The device pulls the game's own mix: a one-shot played on it is used up within moments.
TEST(SoundDevice, TheDevicePlaysTheGamesMix) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioBackend> device = CreateSdlAudioBackend();
    unsetenv("SDL_AUDIODRIVER");
    auto* mixer = dynamic_cast<AudioMixer*>(device.get());
    ASSERT_NE(mixer, nullptr) << device->DeviceName();
    SoundBank bank;
    bank.Add({"blip", 22050, std::vector<int16_t>(1100, 1000)});
    mixer->PlayOneShot(AudioSource::Interface, "blip", bank, AudioBus::Sound);
    EXPECT_EQ(mixer->VoiceCount(), 1u);
    for (int i = 0; i < 200 && mixer->VoiceCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(mixer->VoiceCount(), 0u);
}

} // namespace
} // namespace lb
