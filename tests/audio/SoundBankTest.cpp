/*
 * Checks the bank that turns JSON recipes into samples: sounds built from voices, and tunes built
 * from tracks of notes. Good recipes are synthesised and measured by peak, length and zero
 * crossings, without comparing stored waveforms. Bad ones must be refused while loading, with an
 * error that names the field. The last test checks the bytes of a clip encoded as WAV.
 */
#include "platform/audio/SoundBank.h"
#include "platform/files/Assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lb {
namespace {

using nlohmann::json;

// For recipes meant to be good: a refusal fails the test with the loader's message, then an empty
// bank comes back so that the optional is not dereferenced while empty.
SoundBank Build(const char* text) {
    std::string error;
    auto bank = SoundBank::FromJson(json::parse(text), "test.json", error);
    EXPECT_TRUE(bank.has_value()) << error;
    return bank ? std::move(*bank) : SoundBank{};
}

TEST(SoundBank, ProjectSoundsAreAudibleAndStartAndEndInSilence) {
    std::string error;
    const auto bank = SoundBank::Load(AssetPath("data/sounds.json"), error);
    ASSERT_TRUE(bank.has_value()) << error;
    for (const char* needed : {"click_down", "click_up", "coin_spawn", "coin_collect", "battle_1"})
        EXPECT_TRUE(bank->Has(needed)) << needed;
    for (const std::string& name : bank->Names()) {
        const AudioClip clip = *bank->Synthesise(name);
        ASSERT_FALSE(clip.samples.empty()) << name;
        int peak = 0;
        size_t clipped = 0;
        for (int16_t s : clip.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            // Widened to int first, because -32768 has no positive counterpart in 16 bits. Both
            // extremes count as full scale.
            clipped += std::abs(static_cast<int>(s)) >= 32767;
        }
        EXPECT_GT(peak, 3000) << name;
        // Integer division: a clip of 8000 samples may have at most 79 at full scale, and one
        // under 100 samples can't pass, since the limit is then 0.
        EXPECT_LT(clipped, clip.samples.size() / 100) << name;
        // A clip that began or ended far from zero would click; 2000 is about 6% of full scale.
        EXPECT_LT(std::abs(clip.samples.front()), 2000) << name;
        EXPECT_LT(std::abs(clip.samples.back()), 2000) << name;
    }
}

TEST(SoundBank, TuneLastsExactlyItsStepsSoItLoopsInTime) {
    // 6 steps of half a beat at 120 beats a minute: 1.5 s.
    const SoundBank bank = Build(R"({"sampleRate": 8000, "tunes": {"t": {"tempo": 120, "tracks": [
        {"wave": "sine", "notes": "C4 - E4:2"}, {"wave": "square", "notes": "G3:3 - - -"}]}}})");
    ASSERT_TRUE(bank.Synthesise("t").has_value());
    // A step lasts 0.25 s, or 2000 samples at this rate. The first track fills 1 + 1 + 2 = 4 steps
    // and the second 3 + 3 = 6, so the longer track sets the length: 6 * 2000 = 12000.
    EXPECT_EQ(bank.Synthesise("t")->samples.size(), 12000u);
}

struct PitchCase {
    const char* recipe;
    double hz;
};

// Zero crossings of a steady tone tell its pitch: two per cycle.
TEST(SoundBank, VoicesAndNotesSoundAtTheirPitch) {
    // At tempo 30 a beat lasts 2 s, so a step of 0.5 beat gives each note a full second, enough
    // cycles to count.
    const PitchCase cases[] = {
        {R"({"sounds": {"x": {"voices": [{"wave": "sine", "from": 1000, "length": 1}]}}})", 1000.0},
        {R"({"sounds": {"x": {"voices": [{"wave": "square", "from": 250, "length": 1}]}}})", 250.0},
        {R"({"tunes": {"x": {"tempo": 30, "step": 0.5, "tracks": [{"wave": "sine", "notes": "A4"}]}}})",
         440.0},
        {R"({"tunes": {"x": {"tempo": 30, "step": 0.5, "tracks": [{"wave": "sine", "notes": "C#5"}]}}})",
         554.37},
        {R"({"tunes": {"x": {"tempo": 30, "step": 0.5, "tracks": [{"wave": "triangle", "notes": "Bb2"}]}}})",
         116.54},
    };
    for (const PitchCase& c : cases) {
        const SoundBank bank = Build(c.recipe);
        const AudioClip clip = *bank.Synthesise("x");
        int crossings = 0;
        // Zero counts as positive, so a sample that lands exactly on zero does not add a second
        // crossing.
        for (size_t i = 1; i < clip.samples.size(); ++i)
            crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
        // A 440 Hz note of one second crosses about 880 times, and half of that per second is its
        // pitch. The margin is 2% plus 2 Hz: for Bb2 that is about 4.3 Hz, less than the 6.5 Hz or
        // so to the next semitone down.
        EXPECT_NEAR(crossings / 2.0 / clip.Seconds(), c.hz, c.hz * 0.02 + 2.0) << c.recipe;
    }
}

struct BadCase {
    const char* recipe;
    const char* message;
};

TEST(SoundBank, BadRecipeGivesOneLineNamingTheField) {
    // Each text is valid JSON, so parsing succeeds and the refusal comes from the bank. The
    // messages are matched as parts of the error, and the first one also pins the file name in
    // front. In the last case a beat at tempo 0.01 lasts 6000 s, so a single note already exceeds
    // the 600 s limit.
    const BadCase cases[] = {
        {R"({"sounds": {"x": {"voices": [{"wave": "sqare", "from": 100, "length": 1}]}}})",
         "test.json: sounds.x.voices[0].wave: unknown wave \"sqare\""},
        {R"({"sounds": {"x": {"voices": [{"wave": "sine", "from": 100}]}}})",
         "sounds.x.voices[0].length: missing"},
        {R"({"sounds": {"x": {"voices": [{"wave": "sine", "from": 0, "length": 1}]}}})",
         "sounds.x.voices[0].from:"},
        {R"({"sounds": {"x": {"volume": -1, "voices": [{"wave": "sine", "from": 9, "length": 1}]}}})",
         "sounds.x.volume:"},
        {R"({"sounds": {"x": {"voices": []}}})", "sounds.x.voices: empty"},
        {R"({"sounds": {"x": {"voices": "sine"}}})", "sounds.x.voices: wrong type"},
        {R"({"tunes": {"t": {"tempo": 100, "tracks": [{"wave": "sine", "notes": "C4 H4"}]}}})",
         "tunes.t.tracks[0].notes: bad note \"H4\""},
        {R"({"tunes": {"t": {"tempo": 100, "tracks": [{"wave": "sine", "notes": "C4:0"}]}}})",
         "tunes.t.tracks[0].notes: bad length \"C4:0\""},
        {R"({"tunes": {"t": {"tempo": 0, "tracks": [{"wave": "sine", "notes": "C4"}]}}})", "tunes.t.tempo:"},
        {R"({"sampleRate": "fast"})", "sampleRate: not a number"},
        // Sizes that once synthesised for minutes or asked for more memory than there is.
        {R"({"sampleRate": 2147483647})", "sampleRate: 2147483647 is above 192000"},
        {R"({"sounds": {"x": {"voices": [{"wave": "sine", "from": 9, "length": 2147483647}]}}})",
         "sounds.x.voices[0].length: 2147483647 is above 60"},
        {R"({"sounds": {"x": {"voices": [{"wave": "sine", "from": 9, "start": 9e18, "length": 1}]}}})",
         "sounds.x.voices[0].start:"},
        {R"({"tunes": {"t": {"tempo": 0.01, "tracks": [{"wave": "sine", "notes": "C4"}]}}})",
         "tunes.t.tracks[0].notes: the tune is longer than 600 s"},
    };
    for (const BadCase& c : cases) {
        // Fresh for each case, so a message left by the one before can't satisfy the check.
        std::string error;
        EXPECT_FALSE(SoundBank::FromJson(json::parse(c.recipe), "test.json", error).has_value()) << c.recipe;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(SoundBank, UnreadableFileIsNamed) {
    std::string error;
    EXPECT_FALSE(SoundBank::Load("/nonexistent/sounds.json", error).has_value());
    EXPECT_EQ(error, "/nonexistent/sounds.json: cannot be read");
}

TEST(SoundBank, WavHoldsTheSamplesAfterAStandardHeader) {
    // Zero, both signs and both ends of the 16-bit range, where a wrong byte order or sign would
    // show.
    const AudioClip clip{"c", 11025, {0, 1, -1, 32767, -32768}};
    const std::vector<uint8_t> wav = EncodeWav(clip);
    // 44 bytes of header and five samples of two bytes. The fixed offsets below rely on this size,
    // so the test stops here if it is wrong.
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    // Reads four bytes, lowest first, as WAV stores its numbers.
    const auto u32 = [&](size_t at) {
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24;
    };
    // The RIFF size leaves out its own first 8 bytes: 54 - 8 = 46.
    EXPECT_EQ(u32(4), 46);        // the rest of the file
    EXPECT_EQ(u32(24), 11025);    // sample rate
    EXPECT_EQ(u32(40), 10);       // data bytes
    EXPECT_EQ(wav[44 + 4], 0xFF); // -1, little-endian
    EXPECT_EQ(wav[44 + 5], 0xFF);
    EXPECT_EQ(wav[44 + 8], 0x00); // -32768
    EXPECT_EQ(wav[44 + 9], 0x80);
}

} // namespace
} // namespace lb
