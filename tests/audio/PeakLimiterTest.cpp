#include "platform/audio/PeakLimiter.h"
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace lb {
namespace {

// Forty loud voices at once, each a full-scale sine or square of its own pitch: their sum reaches
// many times full scale, as a crowded fight's does for a moment.
SoundBank LoudBank() {
    SoundBank bank;
    for (int v = 0; v < 40; ++v) {
        AudioClip clip{"voice" + std::to_string(v), 22050, std::vector<int16_t>(22050)};
        const double hz = 110.0 + 37.0 * v;
        for (size_t i = 0; i < clip.samples.size(); ++i) {
            const double s = std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / 22050.0);
            clip.samples[i] = static_cast<int16_t>(32767.0 * (v % 2 ? (s < 0 ? -1.0 : 1.0) : s));
        }
        bank.Add(std::move(clip));
    }
    return bank;
}

// The peak and the samples at full scale of a second of the loud mix, limited or not.
std::pair<int, size_t> RenderLoud(bool limit) {
    const SoundBank bank = LoudBank();
    AudioMixer mixer({.oneShotVoices = 40, .limit = limit});
    for (const std::string& name : bank.Names())
        mixer.PlayOneShot(AudioSource::Gameplay, name, bank, AudioBus::Sound);
    const auto second = static_cast<size_t>(mixer.Def().sampleRate);
    std::vector<int16_t> out(second * 2);
    mixer.Render(out.data(), second);
    int peak = 0;
    size_t atFullScale = 0;
    for (int16_t s : out) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        atFullScale += std::abs(static_cast<int>(s)) >= 32767;
    }
    return {peak, atFullScale};
}

TEST(PeakLimiter, ALoudMixNeverReachesFullScale) {
    const auto [rawPeak, rawClipped] = RenderLoud(false);
    ASSERT_EQ(rawPeak, 32767); // the plain sum clips: the case the limiter is for
    ASSERT_GT(rawClipped, 0u);
    const auto [peak, clipped] = RenderLoud(true);
    EXPECT_EQ(clipped, 0u);
    EXPECT_LE(peak, static_cast<int>(std::lround(PeakLimiterDef{}.ceiling * 32767.0f)));
}

TEST(PeakLimiter, QuietInputPassesUnchangedOnlyLater) {
    PeakLimiter limiter;
    std::vector<float> in(2 * 4000);
    for (size_t f = 0; f < in.size() / 2; ++f) {
        in[2 * f] = 0.9f * std::sin(0.05f * static_cast<float>(f));
        in[2 * f + 1] = -0.5f * std::sin(0.011f * static_cast<float>(f));
    }
    std::vector<float> out = in;
    // In uneven blocks, as a device asks for them.
    for (size_t at = 0, block = 1; at < out.size() / 2; at += block, block = block * 3 % 997 + 1)
        limiter.Process(out.data() + 2 * at, std::min(block, out.size() / 2 - at));
    const size_t late = limiter.Latency();
    for (size_t f = 0; f < late; ++f)
        ASSERT_EQ(out[2 * f], 0.0f) << f;
    for (size_t f = late; f < in.size() / 2; ++f) {
        ASSERT_NEAR(out[2 * f], in[2 * (f - late)], 1e-6f) << f;
        ASSERT_NEAR(out[2 * f + 1], in[2 * (f - late) + 1], 1e-6f) << f;
    }
    EXPECT_EQ(limiter.Gain(), 1.0f);
}

TEST(PeakLimiter, AfterAPeakTheGainFallsInTimeAndComesBackSmoothly) {
    PeakLimiterDef def{.sampleRate = 8000, .channels = 1};
    PeakLimiter limiter(def);
    // A quiet tone with one frame at four times full scale in the middle.
    std::vector<float> in(8000);
    for (size_t f = 0; f < in.size(); ++f)
        in[f] = 0.3f * std::sin(0.2f * static_cast<float>(f));
    in[2000] = 4.0f;
    std::vector<float> out = in;
    limiter.Process(out.data(), out.size());
    const size_t late = limiter.Latency();
    float largestStep = 0.0f;
    for (size_t f = late + 1; f < out.size(); ++f) {
        EXPECT_LE(std::fabs(out[f]), def.ceiling) << f;
        if (f != 2000 + late && f != 2001 + late)
            largestStep = std::max(largestStep, std::fabs(out[f] - out[f - 1]));
    }
    EXPECT_NEAR(out[2000 + late], def.ceiling, 1e-4f);
    // No click beside the peak: the tone around it moves no faster than the tone itself.
    EXPECT_LE(largestStep, 0.3f * 0.2f + 1e-3f);
    // Half a second (four release times) later the tone is itself again, within a few percent.
    EXPECT_NEAR(out[6000 + late], in[6000], 0.05f * 0.3f);
}

} // namespace
} // namespace lb
