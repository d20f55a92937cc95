/*
 * Reads sound recipes from JSON and turns them into 16-bit clips on request. Loading checks each
 * recipe and flattens it into a list of voices with a start, pitch, envelope and volume; a tune's
 * notes become such voices too, so Synthesise mixes both kinds the same way. The helpers throw
 * RecipeError with the field's path, and FromJson turns that into an error string. Voice positions
 * are in samples at the bank's rate, so the rate is read before the recipes. EncodeWav stands
 * apart and takes a finished clip.
 */
#include "platform/audio/SoundBank.h"

#include "platform/core/Math.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>

// Contents: reading recipe fields; waves and envelopes; effects; tunes; the bank; WAV encoding.

namespace lb {
namespace {

using nlohmann::json;

// A recipe field that is missing or wrong; `what` already names the field path.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --- reading recipe fields

// Limits of what a sound can ask for: beyond them a recipe would synthesise for minutes or allocate
// more than the machine has, for a clip nobody could hear out.
constexpr double MaxSeconds = 60.0; // a voice's start and length
// Applies to the end of each note. At the highest rate this is 115.2 million samples, about 461 MB
// while mixed as floats.
constexpr double MaxTuneSeconds = 600.0;
constexpr double MaxHz = 100'000.0;
constexpr double MaxVolume = 16.0;
constexpr double MaxRate = 192'000.0;

// Reads a number and checks its range. A missing field gives the fallback, which is not
// range-checked, or an error when there is none. With minimumIncluded false the minimum itself is
// refused, which keeps out zeros that are later divided by, such as a length or a tempo.
double Number(const json& obj, std::string_view key, const std::string& path, std::optional<double> fallback,
              double minimum, bool minimumIncluded, double maximum) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
        if (fallback) return *fallback;
        throw RecipeError(fmt::format("{}.{}: missing", path, key));
    }
    if (!it->is_number()) throw RecipeError(fmt::format("{}.{}: not a number", path, key));
    const double v = it->get<double>();
    if (minimumIncluded ? v < minimum : v <= minimum)
        throw RecipeError(
            fmt::format("{}.{}: {} is below {}{}", path, key, v, minimumIncluded ? "" : "or at ", minimum));
    if (v > maximum) throw RecipeError(fmt::format("{}.{}: {} is above {}", path, key, v, maximum));
    return v;
}

// The type must match exactly. Numbers go through Number instead, because the JSON library gives
// signed, unsigned and floating values different types.
const json& Member(const json& obj, std::string_view key, const std::string& path, json::value_t type) {
    const auto it = obj.find(key);
    if (it == obj.end()) throw RecipeError(fmt::format("{}.{}: missing", path, key));
    if (it->type() != type) throw RecipeError(fmt::format("{}.{}: wrong type", path, key));
    return *it;
}

// --- waves and envelopes

using Wave = SoundWave;

struct WaveName {
    std::string_view name;
    Wave wave;
};
// A new wave needs an entry here and a case in Oscillator::Next. Names match exactly, case
// included.
constexpr std::array<WaveName, 5> Waves{{{"sine", Wave::Sine},
                                         {"square", Wave::Square},
                                         {"triangle", Wave::Triangle},
                                         {"saw", Wave::Saw},
                                         {"noise", Wave::Noise}}};

Wave WaveOf(const json& obj, const std::string& path) {
    const std::string name = Member(obj, "wave", path, json::value_t::string).get<std::string>();
    for (const WaveName& w : Waves)
        if (w.name == name) return w.wave;
    throw RecipeError(fmt::format("{}.wave: unknown wave \"{}\"", path, name));
}

// One oscillator; the noise is a fixed sequence so the same file always makes the same sounds.
struct Oscillator {
    Wave wave;
    double phase = 0.0;
    uint32_t noise = 0x9E3779B9u;
    float held = 0.0f;

    float Next(double hz, int rate) {
        const double before = phase;
        // Adding up the phase, rather than computing it from the time, keeps the wave unbroken
        // while the pitch glides. At 22050 Hz, a pitch of 441 Hz adds 0.02 a sample.
        phase += hz / rate;
        phase -= std::floor(phase);
        const float p = static_cast<float>(phase);
        switch (wave) {
        case Wave::Sine:
            return std::sin(2.0f * math::Pi * p);
        case Wave::Square:
            return p < 0.5f ? 1.0f : -1.0f;
        case Wave::Triangle:
            return 4.0f * std::fabs(p - 0.5f) - 1.0f;
        case Wave::Saw:
            return 2.0f * p - 1.0f;
        case Wave::Noise:
            // A new random level at every cycle of `hz`, or every sample for 1 Hz and below.
            if (hz <= 1.0 || phase < before) {
                noise = noise * 1664525u + 1013904223u;
                // The top 24 bits fit a float exactly and map to -1 up to just below 1.
                held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
            }
            return held;
        }
        return 0.0f;
    }
};

// Linear attack, then a fall that reaches silence exactly at the end (no click): quadratic, or
// exponential at `decay` per second when that is above 0.
float Envelope(double t, double length, double attack, double decay) {
    // With an attack of 0 this branch is not taken, so nothing is divided by zero.
    if (t < attack) return static_cast<float>(t / attack);
    // The tail runs from 1 at the end of the attack to 0 at the end of the voice. Halfway it is
    // 0.5, so the quadratic fall gives 0.25; with a decay of 3 and 0.5 s since the attack, e^-1.5
    // times 0.5 gives about 0.11.
    const double tail = 1.0 - (t - attack) / std::max(1e-6, length - attack);
    return static_cast<float>(decay > 0.0 ? std::exp(-decay * (t - attack)) * tail : tail * tail);
}

// Shared by Mix and Synthesise, so that the space reserved matches the samples written.
size_t SampleCount(const SoundVoice& v, int rate) {
    return static_cast<size_t>(std::lround(v.length * rate));
}

// Adds a voice to the mix and lengthens the mix when the voice ends later. It never shortens it,
// so voices can come in any order.
void Mix(std::vector<float>& out, int rate, const SoundVoice& v) {
    const size_t count = SampleCount(v, rate);
    if (out.size() < v.at + count) out.resize(v.at + count, 0.0f);
    Oscillator osc{v.wave};
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Equal times give equal ratios: from 200 to 800 Hz, halfway is 400 Hz, not 500. Both
        // pitches and the length must be above 0, which Effect and Tune ensure.
        const double hz = v.from * std::pow(v.to / v.from, t / v.length); // an even glide in pitch
        out[v.at + i] += osc.Next(hz, rate) * Envelope(t, v.length, v.attack, v.decay) * v.volume;
    }
}

std::vector<int16_t> ToPcm(const std::vector<float>& mix) {
    std::vector<int16_t> pcm(mix.size());
    // Overlapping voices can add up past full scale. The clamp flattens those peaks; without it
    // the value would not fit 16 bits.
    std::transform(mix.begin(), mix.end(), pcm.begin(), [](float v) {
        return static_cast<int16_t>(std::lround(math::Clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}

// --- effects

std::vector<SoundVoice> Effect(const json& recipe, int rate, const std::string& path) {
    if (!recipe.is_object()) throw RecipeError(fmt::format("{}: not an object", path));
    const float volume = static_cast<float>(Number(recipe, "volume", path, 1.0, 0.0, true, MaxVolume));
    const json& voices = Member(recipe, "voices", path, json::value_t::array);
    if (voices.empty()) throw RecipeError(fmt::format("{}.voices: empty", path));
    std::vector<SoundVoice> out;
    for (size_t i = 0; i < voices.size(); ++i) {
        const std::string vp = fmt::format("{}.voices[{}]", path, i);
        const json& v = voices[i];
        if (!v.is_object()) throw RecipeError(fmt::format("{}: not an object", vp));
        SoundVoice voice;
        voice.wave = WaveOf(v, vp);
        voice.from = Number(v, "from", vp, std::nullopt, 0.0, false, MaxHz);
        voice.to = Number(v, "to", vp, voice.from, 0.0, false, MaxHz);
        voice.at =
            static_cast<size_t>(std::lround(Number(v, "start", vp, 0.0, 0.0, true, MaxSeconds) * rate));
        voice.length = Number(v, "length", vp, std::nullopt, 0.0, false, MaxSeconds);
        // The attack takes at most half the voice, so there is room left for the fall: a 0.006 s
        // voice with the default 0.004 gets 0.003.
        voice.attack = std::min(voice.length / 2.0, Number(v, "attack", vp, 0.004, 0.0, true, MaxSeconds));
        voice.volume = static_cast<float>(Number(v, "volume", vp, 1.0, 0.0, true, MaxVolume)) * volume;
        out.push_back(voice);
    }
    return out;
}

// --- tunes

// Semitones above C of a note letter.
constexpr std::array<int, 7> LetterSemitones{9, 11, 0, 2, 4, 5, 7}; // A B C D E F G

struct Note {
    double hz = 0.0; // 0: a rest
    int steps = 1;
};

// Reads a token such as Bb3:2: a letter, an optional # or b, an octave from 0 to 8 and an optional
// length of 1 to 64 steps. Here B is 11, the flat makes it 10, and fromA4 is -12 + 10 - 9 = -11,
// so about 233.1 Hz for two steps. A "-" is a rest and may have a length too.
Note ParseNote(std::string_view token, const std::string& path) {
    Note note;
    if (const size_t colon = token.find(':'); colon != std::string_view::npos) {
        const std::string count(token.substr(colon + 1));
        char* end = nullptr;
        const long steps = std::strtol(count.c_str(), &end, 10);
        if (count.empty() || *end != '\0' || steps < 1 || steps > 64)
            throw RecipeError(fmt::format("{}: bad length \"{}\"", path, token));
        note.steps = static_cast<int>(steps);
        token = token.substr(0, colon);
    }
    if (token == "-") return note;
    const bool ok = token.size() >= 2 && token[0] >= 'A' && token[0] <= 'G';
    if (!ok) throw RecipeError(fmt::format("{}: bad note \"{}\"", path, token));
    int semitone = LetterSemitones[static_cast<size_t>(token[0] - 'A')];
    size_t i = 1;
    if (token[i] == '#' || token[i] == 'b') {
        semitone += token[i] == '#' ? 1 : -1;
        ++i;
    }
    // The size is compared first, so token[i] is not read past the end for a token like A#.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8')
        throw RecipeError(fmt::format("{}: bad note \"{}\"", path, token));
    const int octave = token[i] - '0';
    // An accidental may leave its octave: Cb4 gives 0 - 1 - 9 = -10, the same pitch as B3.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    note.hz = 440.0 * std::pow(2.0, fromA4 / 12.0);
    return note;
}

// The voices of a tune and its length in samples.
std::pair<std::vector<SoundVoice>, size_t> Tune(const json& recipe, int rate, const std::string& path) {
    if (!recipe.is_object()) throw RecipeError(fmt::format("{}: not an object", path));
    const double tempo = Number(recipe, "tempo", path, std::nullopt, 0.0, false, 10'000.0);
    // `step` is in beats: 0.5 at tempo 120 is 0.25 s.
    const double stepSeconds = Number(recipe, "step", path, 0.5, 0.0, false, 64.0) * 60.0 / tempo;
    const float volume = static_cast<float>(Number(recipe, "volume", path, 1.0, 0.0, true, MaxVolume));
    const json& tracks = Member(recipe, "tracks", path, json::value_t::array);
    if (tracks.empty()) throw RecipeError(fmt::format("{}.tracks: empty", path));
    std::vector<SoundVoice> voices;
    int longest = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string tp = fmt::format("{}.tracks[{}]", path, i);
        const json& t = tracks[i];
        if (!t.is_object()) throw RecipeError(fmt::format("{}: not an object", tp));
        const Wave wave = WaveOf(t, tp);
        const float tv = static_cast<float>(Number(t, "volume", tp, 1.0, 0.0, true, MaxVolume));
        const double decay = Number(t, "decay", tp, 3.0, 0.0, true, 1000.0);
        const std::string notes = Member(t, "notes", tp, json::value_t::string).get<std::string>();
        int step = 0;
        size_t pos = 0;
        while ((pos = notes.find_first_not_of(' ', pos)) != std::string::npos) {
            const size_t end = std::min(notes.find(' ', pos), notes.size());
            const Note note = ParseNote(std::string_view(notes).substr(pos, end - pos), tp + ".notes");
            if ((step + note.steps) * stepSeconds > MaxTuneSeconds)
                throw RecipeError(fmt::format("{}.notes: the tune is longer than {} s", tp, MaxTuneSeconds));
            if (note.hz > 0.0) {
                // Placed from the step count and not from the previous note's rounded end, so
                // rounding does not add up and the tracks stay together. With steps of 5512.5
                // samples, step 2 starts at 11025, not 11026.
                const size_t at = static_cast<size_t>(std::lround(step * stepSeconds * rate));
                voices.push_back(
                    {wave, at, note.hz, note.hz, note.steps * stepSeconds, 0.005, decay, tv * volume});
            }
            // A rest makes no voice but still takes its steps, also at the end of a track.
            step += note.steps;
            pos = end;
        }
        longest = std::max(longest, step);
    }
    // A loop is exactly its steps long, so it repeats in time.
    return {std::move(voices), static_cast<size_t>(std::lround(longest * stepSeconds * rate))};
}

// Writes the lowest byte first, whatever the machine's own order: 0x1234 in two bytes is 34 12.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

} // namespace

// --- the bank

std::optional<SoundBank> SoundBank::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = fmt::format("{}: cannot be read", path);
        return std::nullopt;
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        error = fmt::format("{}: not valid JSON", path);
        return std::nullopt;
    }
    return FromJson(doc, path, error);
}

std::optional<SoundBank> SoundBank::FromJson(const json& doc, std::string_view file, std::string& error) {
    try {
        if (!doc.is_object()) throw RecipeError("top level: not an object");
        // Built locally, so one bad recipe fails the whole load and no partial bank gets out.
        SoundBank bank;
        bank._sampleRate =
            static_cast<int>(Number(doc, "sampleRate", "top level", 22050.0, 8000.0, true, MaxRate));
        // Reads one optional section. Tunes are read after sounds, so a tune replaces a sound of
        // the same name.
        const auto section = [&](std::string_view key, auto read) {
            const auto it = doc.find(key);
            if (it == doc.end()) return;
            if (!it->is_object()) throw RecipeError(fmt::format("{}: not an object", key));
            for (const auto& [name, recipe] : it->items())
                bank._sounds.insert_or_assign(name, read(recipe, fmt::format("{}.{}", key, name)));
        };
        section("sounds", [&](const json& recipe, const std::string& path) {
            return Sound{Effect(recipe, bank._sampleRate, path), std::nullopt, std::nullopt};
        });
        section("tunes", [&](const json& recipe, const std::string& path) {
            auto [voices, samples] = Tune(recipe, bank._sampleRate, path);
            return Sound{std::move(voices), samples, std::nullopt};
        });
        return bank;
    } catch (const RecipeError& e) {
        error = fmt::format("{}: {}", file, e.what());
    } catch (const json::exception& e) {
        error = fmt::format("{}: {}", file, e.what());
    }
    return std::nullopt;
}

bool SoundBank::Has(std::string_view name) const {
    return _sounds.find(name) != _sounds.end();
}

// Returns an added clip as it is and mixes a recipe afresh on each call, since the bank keeps no
// result. Each voice's noise starts from the same seed, so repeated calls give the same samples.
// An unknown name gives nullopt.
std::optional<AudioClip> SoundBank::Synthesise(std::string_view name) const {
    const auto it = _sounds.find(name);
    if (it == _sounds.end()) return std::nullopt;
    const Sound& sound = it->second;
    if (sound.ready) return sound.ready;
    std::vector<float> mix;
    size_t end = 0;
    for (const SoundVoice& v : sound.voices)
        end = std::max(end, v.at + SampleCount(v, _sampleRate));
    mix.reserve(std::max(end, sound.samples.value_or(0)));
    for (const SoundVoice& v : sound.voices)
        Mix(mix, _sampleRate, v);
    // Pads a tune whose last notes end early and trims what rounding adds. Two notes of 5512.5
    // samples end at 5513 + 5513 = 11026, while the tune is 11025 long; the extra sample would put
    // the loop out of time.
    if (sound.samples) mix.resize(*sound.samples, 0.0f);
    return AudioClip{it->first, _sampleRate, ToPcm(mix)};
}

void SoundBank::Add(AudioClip clip) {
    // The key is copied out before the clip is moved from in the next call. A sound already under
    // that name is replaced.
    std::string key = clip.name;
    _sounds.insert_or_assign(std::move(key), Sound{{}, std::nullopt, std::move(clip)});
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sound] : _sounds)
        names.push_back(name);
    return names;
}

// --- WAV encoding

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    // `samples` holds the values of all channels, so the channel count does not enter here.
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes.
    PutLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    const uint32_t channels = static_cast<uint32_t>(std::max(1, clip.channels));
    PutLe(out, channels, 2);
    PutLe(out, static_cast<uint32_t>(clip.sampleRate), 4);
    // Bytes per second, then bytes per frame: 88200 and 4 for 22050 Hz stereo.
    PutLe(out, static_cast<uint32_t>(clip.sampleRate) * 2 * channels, 4);
    PutLe(out, 2 * channels, 2);
    PutLe(out, 16, 2);
    tag("data");
    PutLe(out, dataBytes, 4);
    for (int16_t s : clip.samples)
        PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

} // namespace lb
