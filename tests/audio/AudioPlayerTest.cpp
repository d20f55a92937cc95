/*
 * Drives the audio player against a backend that records what it is asked to play, so the tests
 * compare lists of requests instead of sound. The player turns a clip name and a source into a
 * request, adding the volume that follows from the game's level and the player's mix. The last
 * test puts a backend that opens its device late between the two, and checks which earlier
 * requests the device still receives.
 */
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/LateAudioBackend.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

using Kind = PlayedSound::Kind;

class Player : public testing::Test {
protected:
    Player() {
        // The samples hardly matter, since the tests look at names and volumes; the names must be
        // in the bank for a request to be accepted.
        SoundBank bank;
        for (const char* name : {"click", "coin", "tune_a", "tune_b"})
            bank.Add({name, 8000, {0, 100, 0}});
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the backend is moved into the player, which owns it from then on. The
        // pointer is good only while the player lives.
        null = backend.get();
        player = std::make_unique<AudioPlayer>(std::move(bank), std::move(backend));
    }
    NullAudioBackend* null = nullptr;
    std::unique_ptr<AudioPlayer> player;
};

TEST_F(Player, OneShotsAndLoopsReachTheirSource) {
    EXPECT_TRUE(player->PlayOneShot(AudioSource::Interface, "click"));
    EXPECT_TRUE(player->PlayLoop(AudioSource::Gameplay, "tune_a"));
    EXPECT_TRUE(player->PlayOneShot(AudioSource::Gameplay, "coin"));
    EXPECT_EQ(player->CurrentClip(AudioSource::Gameplay), "tune_a");
    // A one-shot does not count as the current clip, so the source that only clicked reports an
    // empty name.
    EXPECT_EQ(player->CurrentClip(AudioSource::Interface), "");
    const std::vector<PlayedSound> expected{{Kind::OneShot, AudioSource::Interface, "click", 1.0f},
                                            {Kind::Loop, AudioSource::Gameplay, "tune_a", 1.0f},
                                            {Kind::OneShot, AudioSource::Gameplay, "coin", 1.0f}};
    EXPECT_EQ(null->Played(), expected);
}

TEST_F(Player, AHeadlessRunKeepsOnlyTheLastSoundsHoweverLongItPlays) {
    // An even number of plays, so the last index is odd and the newest entry is a coin. The oldest
    // kept entry has index Kept * 49, which is a click as long as Kept is even; an odd Kept would
    // break the last check.
    const size_t plays = NullAudioBackend::Kept * 50;
    for (size_t i = 0; i < plays; ++i)
        player->PlayOneShot(AudioSource::Gameplay, i % 2 ? "coin" : "click");
    EXPECT_EQ(null->Count(), plays);
    ASSERT_EQ(null->Played().size(), NullAudioBackend::Kept);
    EXPECT_EQ(null->Played().back().clip, "coin");
    EXPECT_EQ(null->Played().front().clip, "click");
}

TEST_F(Player, StopEndsTheLoopOfItsOwnSourceOnly) {
    player->PlayLoop(AudioSource::Gameplay, "tune_a");
    player->PlayLoop(AudioSource::Gameplay, "tune_b"); // replaces the first
    EXPECT_EQ(player->CurrentClip(AudioSource::Gameplay), "tune_b");
    player->Stop(AudioSource::Interface); // nothing loops there
    // Drops the two loops from the record, so the comparison below sees only what the next two
    // calls add.
    null->Clear();
    player->Stop(AudioSource::Gameplay);
    // The loop has already ended, so this second call must add no entry: one Stop is expected, not
    // two.
    player->Stop(AudioSource::Gameplay);
    const std::vector<PlayedSound> expected{{Kind::Stop, AudioSource::Gameplay, "", 1.0f}};
    EXPECT_EQ(null->Played(), expected);
    EXPECT_EQ(player->CurrentClip(AudioSource::Gameplay), "");
}

TEST_F(Player, UnknownSoundPlaysNothingAndIsReportedOnce) {
    // Must exist before the first request, or the one line it is to catch would be missed.
    LogCapture log;
    EXPECT_FALSE(player->PlayOneShot(AudioSource::Gameplay, "roar"));
    // Same unknown name by the other route: it is refused again, but the log keeps its single
    // line.
    EXPECT_FALSE(player->PlayLoop(AudioSource::Gameplay, "roar"));
    EXPECT_TRUE(null->Played().empty());
    EXPECT_EQ(player->CurrentClip(AudioSource::Gameplay), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Audio: no sound named \"roar\"");
}

TEST_F(Player, MasterVolumeIsClampedAndReachesTheBackend) {
    // Values outside 0 to 1 are brought to the nearer end: -2 becomes 0 and 3 becomes 1.
    for (const auto& [set, expected] :
         {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {-2.0f, 0.0f}, {3.0f, 1.0f}, {0.5f, 0.5f}}) {
        player->SetMasterVolume(set);
        EXPECT_FLOAT_EQ(player->MasterVolume(), expected);
        player->PlayOneShot(AudioSource::Gameplay, "coin");
        EXPECT_FLOAT_EQ(null->Played().back().volume, expected);
    }
}

// The player's mix sits on top of the game's own volume: an advertisement that silences the game and
// then gives the sound back must neither lose the player's volumes nor override their mute.
TEST_F(Player, ThePlayersMixScalesMusicAndSoundOnTopOfTheGamesVolume) {
    struct Case {
        float game;
        AudioMix mix;
        float music, sound;
    };
    // Music is game * master * music, so the first case gives 1 * 0.5 * 0.4 = 0.2, and sound gives
    // 1 * 0.5 * 0.8 = 0.4. In the last case each part is clamped before multiplying: master 2
    // counts as 1 and music -1 as 0, which leaves 0 and 0.5.
    for (const Case& c :
         {Case{1.0f, {0.5f, 0.4f, 0.8f, false}, 0.2f, 0.4f},
          Case{0.0f, {0.5f, 0.4f, 0.8f, false}, 0.0f, 0.0f}, Case{1.0f, {1.0f, 1.0f, 1.0f, true}, 0.0f, 0.0f},
          Case{1.0f, {2.0f, -1.0f, 0.5f, false}, 0.0f, 0.5f}}) {
        player->SetMix(c.mix);
        player->SetMasterVolume(c.game);
        player->PlayLoop(AudioSource::Gameplay, "coin");
        player->PlayOneShot(AudioSource::Interface, "coin");
        const auto& played = null->Played();
        // The record grows from case to case, so the volumes are read from its end; with fewer
        // than two entries the index size() - 2 would wrap round.
        ASSERT_GE(played.size(), 2u);
        EXPECT_FLOAT_EQ(played[played.size() - 2].volume, c.music) << c.game << " " << c.mix.master;
        EXPECT_FLOAT_EQ(played.back().volume, c.sound) << c.game << " " << c.mix.master;
    }
}

TEST(LateDevice, GetsWhatWasAskedBeforeItOpenedAndEverythingAfter) {
    SoundBank bank;
    for (const char* name : {"click", "coin", "tune_a", "tune_b"})
        bank.Add({name, 8000, {0, 100, 0}});
    int opened = 0;
    NullAudioBackend* device = nullptr;
    // The factory counts its calls and hands out the device's address, which stays null until the
    // first Open.
    auto late = std::make_unique<LateAudioBackend>([&] {
        ++opened;
        auto null = std::make_unique<NullAudioBackend>();
        device = null.get();
        return null;
    });
    // Taken before the move below, because the test still has to call Open on a backend the player
    // then owns.
    LateAudioBackend& backend = *late;
    AudioPlayer player(std::move(bank), std::move(late));
    player.SetMix({.master = 1.0f, .music = 0.5f, .sound = 0.25f});
    player.PlayLoop(AudioSource::Gameplay, "tune_a");
    player.PlayLoop(AudioSource::Gameplay, "tune_b"); // replaces tune_a
    player.PlayLoop(AudioSource::Interface, "tune_a");
    player.Stop(AudioSource::Interface);
    player.PlayOneShot(AudioSource::Interface, "click");
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(backend.DeviceName(), "none");

    // The second call must not run the factory again.
    backend.Open();
    backend.Open();
    ASSERT_EQ(opened, 1);
    player.PlayOneShot(AudioSource::Gameplay, "coin");
    player.Stop(AudioSource::Gameplay);
    // Of the loops asked for early, only tune_b was still wanted at opening, so tune_a leaves no
    // trace on either source. The early click is still delivered, after the loop. Music carries 1
    // * 0.5 and one-shots 1 * 0.25, the mix set before the device existed.
    const std::vector<PlayedSound> expected{{Kind::Loop, AudioSource::Gameplay, "tune_b", 0.5f},
                                            {Kind::OneShot, AudioSource::Interface, "click", 0.25f},
                                            {Kind::OneShot, AudioSource::Gameplay, "coin", 0.25f},
                                            {Kind::Stop, AudioSource::Gameplay, "", 0.5f}};
    EXPECT_EQ(device->Played(), expected);
}

} // namespace
} // namespace lb
