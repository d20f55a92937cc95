/*
 * Plays clips of constant level through a mixer and reads the rendered samples back as gains.
 * Rendering stands in for the passing of time, so a test asks for enough samples to get past a
 * fade, a glide or the end of a clip before it checks the level. The limiter is off, which lets
 * the expected values be worked out by multiplying clip level and bus volume.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lb {
namespace {

constexpr int Rate = 8000;

// Level clips: each holds one value, so the mix shows each voice's gain directly.
SoundBank LevelBank() {
    SoundBank bank;
    // As a share of 32768, 16384 reads as 0.5 and 8192 as 0.25. The blip has 800 samples, 0.1 s;
    // the other two last a full second.
    for (const auto& [name, level] : {std::pair{"high", 16384}, {"low", 8192}, {"blip", 8192}})
        bank.Add({name, Rate, std::vector<int16_t>(name == std::string("blip") ? Rate / 10 : Rate, level)});
    return bank;
}

struct Mixer : testing::Test {
    SoundBank bank = LevelBank();
    AudioMixer mixer{{.sampleRate = Rate,
                      .channels = 1,
                      .crossfadeSeconds = 1.0f,
                      .stopSeconds = 0.5f,
                      .limit = false,
                      .loopsOnWorker = false}};

    std::vector<float> Render(float seconds) {
        std::vector<float> out(static_cast<size_t>(seconds * Rate));
        mixer.Render(out.data(), out.size());
        return out;
    }
    // Returns the largest difference between neighbouring samples, or 0 for fewer than two.
    static float LargestStep(const std::vector<float>& v) {
        float step = 0.0f;
        for (size_t i = 1; i < v.size(); ++i)
            step = std::max(step, std::fabs(v[i] - v[i - 1]));
        return step;
    }
};

TEST_F(Mixer, ALoopFadesIntoTheNextWithoutAJump) {
    mixer.PlayLoop(AudioSource::Gameplay, "high", bank);
    // Longer than both the 1 s fade and the 1 s clip, so the loop has also wrapped round once.
    const std::vector<float> first = Render(1.5f);
    EXPECT_NEAR(first.back(), 0.5f, 1e-4f);              // in after its fade, looping on
    mixer.PlayLoop(AudioSource::Gameplay, "high", bank); // the same loop again plays on
    mixer.PlayLoop(AudioSource::Gameplay, "low", bank);
    const std::vector<float> crossfade = Render(1.0f);
    EXPECT_GT(crossfade[Rate / 2], 0.25f); // both are heard midway: equal power, above either alone
    EXPECT_NEAR(Render(0.1f).back(), 0.25f, 1e-4f);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    EXPECT_LT(LargestStep(crossfade), 0.01f);
    EXPECT_LT(LargestStep(first), 0.01f);
}

TEST_F(Mixer, AStoppedLoopFadesOutAndEnds) {
    mixer.PlayLoop(AudioSource::Gameplay, "high", bank);
    Render(1.5f);
    mixer.Stop(AudioSource::Gameplay);
    // The fade takes 0.5 s, which leaves 0.1 s in which the output must be zero.
    const std::vector<float> out = Render(0.6f);
    EXPECT_LT(LargestStep(out), 0.01f);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(Mixer, EachSoundFollowsTheVolumeOfItsBusAndAChangeGlides) {
    mixer.SetVolumes(0.5f, 0.25f);
    // Lets the volume change settle, or the first level would be read in mid-glide.
    Render(0.1f);
    struct Case {
        AudioBus bus;
        float level;
    };
    for (const Case& c : {Case{AudioBus::Music, 0.5f * 0.25f}, Case{AudioBus::Sound, 0.25f * 0.25f}}) {
        mixer.PlayOneShot(AudioSource::Interface, "blip", bank, c.bus);
        // 400 samples in, halfway through the blip: 0.125 on the music bus, 0.0625 on the sound
        // bus.
        EXPECT_NEAR(Render(0.05f).back(), c.level, 1e-4f);
        // Outlasts the rest of the blip, so the next case is heard alone.
        Render(0.1f);
    }
    mixer.PlayLoop(AudioSource::Interface, "high", bank);
    Render(1.5f);
    mixer.SetVolumes(1.0f, 0.25f);
    const std::vector<float> out = Render(0.1f);
    EXPECT_NEAR(out.back(), 0.5f, 1e-4f);
    EXPECT_LT(LargestStep(out), 0.01f);
}

TEST_F(Mixer, OneShotsBeyondTheVoicesAreSkippedAndUnknownNamesAreSilent) {
    AudioMixer few{{.sampleRate = Rate, .channels = 1, .oneShotVoices = 2, .limit = false}};
    for (int i = 0; i < 3; ++i)
        few.PlayOneShot(AudioSource::Gameplay, "blip", bank, AudioBus::Sound);
    few.PlayOneShot(AudioSource::Gameplay, "nothing", bank, AudioBus::Sound);
    EXPECT_EQ(few.VoiceCount(), 2u);
    std::vector<float> out(Rate / 5);
    few.Render(out.data(), out.size());
    // Two blips of 0.25 add up to 0.5; a third would have made it 0.75.
    EXPECT_NEAR(out[10], 0.5f, 1e-4f);
    EXPECT_EQ(out.back(), 0.0f); // a one-shot ends with its samples
    EXPECT_EQ(few.VoiceCount(), 0u);
}

} // namespace
} // namespace lb
