/*
 * Drives the presentation components through whole frames of a real Scene and checks what they
 * leave behind: node state, wallet, saved preferences and recorded sounds. The base fixture wires
 * a registry node to the colours, the save data and a sound manager; fixtures derived from it add
 * a button, a coin panel or a refusal toast. A test calls a component, advances time with Run in
 * steps of 1/64 s, then reads the state or the audio backend's record. One popup case and one
 * camera case build their own Scene, because there the first frame is itself under test.
 */
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/CoinCollectAnimation.h"
#include "presentation/PopupSound.h"
#include "presentation/SetupCamera.h"
#include "presentation/SoundManager.h"
#include "presentation/TapFeedback.h"
#include "save/DataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lb {
namespace {

using Kind = PlayedSound::Kind;

// Binary-exact frames keep the frame on which a timed step ends unambiguous.
constexpr float Frame = 1.0f / 64.0f;

/// The registry with colours, a save game and the sound manager over a recording audio player. Every
/// test runs at time scale 0: what this folder animates must ignore pausing.
class Presentation : public testing::Test {
protected:
    Presentation() {
        SoundBank bank;
        for (const char* name : {"click_down", "click_up", "spawn", "collect", "tune_a", "tune_b", "tab",
                                 "purchase", "refused", "popup_open", "popup_close", "volume_sample"})
            bank.Add({name, 8000, {0, 100, 0}});
        // The player takes over the backend, so the raw pointer is taken before the move. Moving a
        // unique_ptr leaves the object where it is, and audio can go on reading its record.
        auto backend = std::make_unique<NullAudioBackend>();
        audio = backend.get();
        scene.AddSystem<AudioPlayer>(std::move(bank), std::move(backend));
        refs = &scene.CreateNode("Registry").AddComponent<SceneReferences>();
        Node& constantNode = scene.CreateNode("Constant");
        colors = &constantNode.AddComponent<Constant>();
        refs->Constant = constantNode.Handle();
        // A field's position in the table picks its red value: index 0 gives 0, index 8 gives 8/32
        // = 0.25. Dividing by 32 is exact in a float, so colours can be compared with ==, and a
        // component that takes another role's colour is caught.
        for (const ColorField& field : ConstantColorFields()) // a distinct colour per role
            colors->*field.member =
                Color{static_cast<float>(&field - ConstantColorFields().data()) / 32.0f, 0, 0, 1};
        Node& dataNode = scene.CreateNode("Data");
        data = &dataNode.AddComponent<DataManager>();
        refs->DataManager = dataNode.Handle();
        Node& soundNode = scene.CreateNode("Sound");
        sound = &soundNode.AddComponent<SoundManager>();
        refs->SoundManager = soundNode.Handle();
        // Set before the first frame, so that even starting up happens without scaled time
        // passing.
        scene.GetTime().SetTimeScale(0.0f);
        Run(Frame); // everything has started
        // Sounds made while starting up would otherwise head the list that several tests compare
        // as a whole.
        audio->Clear();
    }

    // Rounds up to whole frames, so more time can pass than was asked for: Run(0.96f) comes to
    // 61.44 frames and runs 62, which is 0.96875 s. The sum in t stays exact because Frame is a
    // power of two, so Run(5 * Frame) is five frames and not six.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += Frame)
            scene.RunFrame(Frame);
    }
    // The cast takes off the const that this method puts on scene, since the preferences are
    // reached through a non-const Scene; the key is merely looked up.
    bool Saved() const { return const_cast<Scene&>(scene).GetPrefs().HasKey("datagame"); }
    // Keeps the order of playing, so a caller can index the result or take back() as the latest
    // sound of that kind.
    std::vector<PlayedSound> Heard(Kind kind) const {
        std::vector<PlayedSound> out;
        for (const PlayedSound& p : audio->Played())
            if (p.kind == kind) out.push_back(p);
        return out;
    }

    // Being declared before the scene, it is built first and destroyed after it, and so covers the
    // scene's whole life.
    LogCapture log; // the save game reports the missing tables; keep the output clean
    Scene scene;
    // This pointer and the ones below look into objects that the scene owns. The constructor sets
    // them and nothing here deletes them.
    NullAudioBackend* audio = nullptr;
    SceneReferences* refs = nullptr;
    Constant* colors = nullptr;
    DataManager* data = nullptr;
    SoundManager* sound = nullptr;
};

// ---------------------------------------------------------------- button press

class Press : public Presentation {
protected:
    Press() {
        Node& button = scene.CreateNode("Button");
        outer = &button.AddComponent<Image>();
        Node& rectNode = scene.CreateNode("Inner", &button);
        // A rest position away from zero lets a test tell a return to rest from a reset to the
        // origin.
        rectNode.SetLocalPosition({0, 30});
        inner = &rectNode.AddComponent<Image>();
        Node& fade = scene.CreateNode("Fade", &button);
        fade.SetActive(false);
        fadeIcon = fade.Handle();
        anim = &button.AddComponent<ButtonAnimation>(
            ButtonAnimationDef{._rect = rectNode.Handle(), ._originalOffset = -10.0f, ._fadeIcon = fadeIcon});
        rect = rectNode.Handle();
    }
    Image* outer = nullptr;
    Image* inner = nullptr;
    NodeHandle rect;
    NodeHandle fadeIcon;
    ButtonAnimation* anim = nullptr;
};

// The frame counts straddle the 0.15 s dip: 4 + 5 frames are 0.140625 s, just short of it, and two
// more make 0.171875 s. The action therefore has to fall within those last two frames.
TEST_F(Press, ActionRunsOnceAfterTheDipAndTapsDuringItAreIgnored) {
    int runs = 0;
    anim->PlayAnimation([&] { ++runs; });
    Run(4 * Frame);
    // Were this tap queued, or put in place of the first, runs would end at 101 or 100 instead of
    // 1.
    anim->PlayAnimation([&] { runs += 100; }); // within the 0.15 s
    Run(5 * Frame);                            // 0.14 s
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(anim->IsPlayingAnimation());
    Run(2 * Frame);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(anim->IsPlayingAnimation());
    EXPECT_EQ(scene.Get(rect)->LocalPosition(), (Vec2{0, 30})) << "the inner part comes back to rest";
    anim->PlayAnimation([&] { ++runs; }); // after the dip: a new press
    Run(11 * Frame);
    EXPECT_EQ(runs, 2);
    // Comparing the whole list also shows that the ignored tap made no sound and that this path
    // plays no click_up.
    EXPECT_EQ(Heard(Kind::OneShot),
              (std::vector<PlayedSound>(2, {Kind::OneShot, AudioSource::Interface, "click_down", 1.0f})));
}

// IEPlayAnimation has to mark the button busy within the call itself, because the PlayAnimation
// after it comes without a frame in between and must still be dropped. The two entry points thus
// share one busy state.
TEST_F(Press, FrameSteppedVariantDipsAndRunsTheActionOnce) {
    int runs = 0;
    anim->IEPlayAnimation([&] { ++runs; });
    anim->PlayAnimation([&] { runs += 100; });
    Run(1.0f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(anim->IsPlayingAnimation());
    // The button's own node is checked here, not the inner one. The fixture leaves it at the
    // origin, so that is its rest.
    EXPECT_EQ(scene.Get(anim->GetNode().Handle())->LocalPosition(), (Vec2{}));
    const std::vector<std::string> clicks{Heard(Kind::OneShot)[0].clip, Heard(Kind::OneShot)[1].clip};
    EXPECT_EQ(clicks, (std::vector<std::string>{"click_down", "click_up"}));
}

// Expected colours are named as members of ConstantColors and read through colors->*, which works
// because Constant derives from it. An affordable unit takes the colour pair of its index; an
// unaffordable one takes the hide colours, refuses clicks and shows the fade icon. An unaffordable
// upgrade changes its colours but stays clickable.
TEST_F(Press, AffordabilityColours) {
    using C = ConstantColors;
    const struct {
        int index; // -1: AbleClickUpgrade
        bool able;
        Color C::*outer;
        Color C::*inner;
        bool ableClick;
        bool fadeShown;
    } cases[] = {
        {-1, true, &C::AbleBuyEntityColor, &C::AbleInnerBuyEntityColor, true, false},
        {-1, false, &C::NotAbleBuyEntityColor, &C::NotAbleInnerBuyEntityColor, true, false},
        {0, true, &C::FirstUnitColor, &C::FirstUnitInnerColor, true, false},
        {1, true, &C::SecondUnitColor, &C::SecondUnitInnerColor, true, false},
        {2, true, &C::ThirdUnitColor, &C::ThirdUnitInnerColor, true, false},
        {1, false, &C::HideUnitColor, &C::HideUnitInnerColor, false, true},
    };
    for (const auto& c : cases) {
        outer->SetColor(Color::White());
        inner->SetColor(Color::White());
        // Brings back a clickable button with the fade icon hidden, whatever the row before left.
        // The call also paints the images, which is why outer is made white once more after it.
        anim->AbleClickBuyUnit(0, true); // reset the availability
        outer->SetColor(Color::White());
        if (c.index < 0)
            anim->AbleClickUpgrade(c.able);
        else
            anim->AbleClickBuyUnit(c.index, c.able);
        // Since outer was white just before the call, a call that paints nothing fails here.
        EXPECT_EQ(outer->GetColor(), colors->*c.outer) << c.index << " " << c.able;
        EXPECT_EQ(inner->GetColor(), colors->*c.inner) << c.index << " " << c.able;
        EXPECT_EQ(anim->GetAbleClick(), c.ableClick) << c.index << " " << c.able;
        EXPECT_EQ(scene.Get(fadeIcon)->ActiveSelf(), c.fadeShown) << c.index << " " << c.able;
    }
    anim->AbleClickBuyUnit(0, true);
    outer->SetColor(Color::White());
    // Slots run from 0 to 2. Index 3 must be ignored altogether: false would otherwise have made
    // the button unclickable, yet GetAbleClick stays true.
    anim->AbleClickBuyUnit(3, false);
    EXPECT_EQ(outer->GetColor(), Color::White()) << "no fourth slot";
    EXPECT_TRUE(anim->GetAbleClick());
}

// Five frames are about 0.08 s, so the button turns unaffordable and affordable again while the
// first punch is still running. A second punch that took the half-punched scale for its rest would
// leave the button at the wrong size for good.
TEST_F(Press, RepeatedAffordablePunchesComeBackToNormalScale) {
    anim->AbleClickBuyUnit(0, true);
    Run(5 * Frame);
    anim->AbleClickBuyUnit(0, false);
    anim->AbleClickBuyUnit(0, true);
    Run(1.0f);
    EXPECT_EQ(anim->GetNode().LocalScale(), (Vec2{1, 1}));
}

// ---------------------------------------------------------------- coin burst

class Burst : public Presentation {
protected:
    // May be called more than once in a test: each call adds a new panel and counter to the same
    // scene, and panel and panelHandle then mean the newest one. The fixed seed makes whatever is
    // drawn from Random the same in each run.
    void Build(int icons) {
        Random::Seed(3);
        Node& panelNode = scene.CreateNode("Panel");
        panelNode.SetPosition({500, 900});
        Node& counter = scene.CreateNode("Counter");
        counter.SetPosition({100, 1800});
        CoinCollectAnimationDef def{._coinSpawnSound = "spawn",
                                    ._coinCollectSound = "collect",
                                    ._targetEndingPosition = counter.Handle()};
        for (int i = 0; i < icons; ++i) {
            Node& icon = scene.CreateNode("Coin", &panelNode);
            // Icons begin fully transparent and at zero scale, so they can't be seen until a burst
            // brings them up.
            icon.AddComponent<Image>().SetColor(Color::White().WithAlpha(0.0f));
            icon.SetLocalScale({});
            // The list has to be complete before the component is created from def below.
            def.CoinVisual.push_back(icon.Handle());
        }
        panel = &panelNode.AddComponent<CoinCollectAnimation>(def);
        panelNode.SetActive(false); // hidden until a burst shows it
        panelHandle = panelNode.Handle();
    }
    CoinCollectAnimation* panel = nullptr;
    NodeHandle panelHandle;
};

TEST_F(Burst, EqualSharesLandOneByOneAndTheRecordIsSavedAfterTheLast) {
    for (const bool gem : {false, true}) {
        SCOPED_TRACE(gem ? "gems" : "coins");
        // Without this the second pass would find the record saved by the first, and Saved() would
        // be true before any gem had landed.
        scene.GetPrefs().DeleteAll();
        data->Data = DataGame::NewPlayer();
        Build(10);
        audio->Clear();
        panel->PlayAnimation(50.0f, gem);
        EXPECT_TRUE(scene.Get(panelHandle)->ActiveSelf());
        // Bound to the live field, so the loop sees a landing in the very frame in which it
        // happens. The other currency must stay at 0.
        float& wallet = gem ? data->Data.Gem : data->Data.Coin;
        std::vector<float> seen;
        // The cap of 128 frames is 2 s, which ends the loop even if a share is lost and the wallet
        // never reaches 50.
        for (int frame = 0; frame < 128 && wallet < 50.0f; ++frame) {
            scene.RunFrame(Frame);
            // Notes a value when it differs from the last one. Two icons landing in the same frame
            // would skip a value, so the list compared below proves that the ten shares of 50 / 10
            // = 5 arrive in separate frames.
            if (seen.empty() || seen.back() != wallet) seen.push_back(wallet);
            if (wallet < 50.0f) {
                EXPECT_FALSE(Saved()) << "saved before the last icon, at " << wallet;
            }
        }
        EXPECT_EQ(seen, (std::vector<float>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
        EXPECT_EQ(gem ? data->Data.Coin : data->Data.Gem, 0.0f);
        // The loop stopped in the frame of the last landing, so the save and the hiding of the
        // panel must both have happened by the end of that same frame.
        ASSERT_TRUE(Saved());
        EXPECT_NE(scene.GetPrefs().GetString("datagame").find(gem ? "\"Gem\":50" : "\"Coin\":50"),
                  std::string::npos);
        EXPECT_FALSE(scene.Get(panelHandle)->ActiveSelf());
        EXPECT_EQ(Heard(Kind::OneShot).size(), 11u) << "one spawn sound and ten landings";
        // Another second passes to show that no late flight pays again.
        Run(1.0f);
        EXPECT_EQ(wallet, 50.0f);
    }
}

TEST_F(Burst, OneIconDeliversEverythingOneSecondAfterTheStart) {
    Build(1);
    panel->PlayAnimation({0, 0}, 7.0f);
    Run(0.96f);
    EXPECT_EQ(data->Data.Coin, 0.0f);
    Run(0.06f);
    EXPECT_EQ(data->Data.Coin, 7.0f);
    EXPECT_TRUE(Saved());
}

// Sound behaviour beyond the plain reading: a second burst on the same panel would otherwise kill the
// first one's flights and lose their shares.
TEST_F(Burst, ASecondBurstSettlesTheFirstOneAndNothingIsLost) {
    Build(10);
    panel->PlayAnimation(50.0f, false);
    Run(0.5f);
    // Half a second in, the first burst has not finished, and both bursts use the same ten icons.
    panel->PlayAnimation(20.0f, false);
    Run(2.0f);
    // 50 from the first burst and 20 from the second. Any flight that was killed without being
    // paid out would leave less.
    EXPECT_FLOAT_EQ(data->Data.Coin, 70.0f);
    EXPECT_FALSE(scene.Get(panelHandle)->ActiveSelf());
}

TEST_F(Burst, TheWalletHoldsWholeCoinsAtEveryLandingAndGrowsByExactlyTheAmount) {
    // Equal float shares of these are fractions, and add up to a hair less than the amount.
    const struct {
        float wallet, amount;
        int icons;
    } cases[] = {{0.0f, 1018.0f, 10}, {5000.0f, 1018.0f, 10}, {123.0f, 509.0f, 7},
                 {0.0f, 100.0f, 3},   {0.0f, 488.0f, 10},     {7.0f, 3.0f, 10}};
    // In the last row 3 coins are spread over 10 icons, so with whole coins some icons must land
    // with nothing. The rows that start from 123 or 5000 show that the sum is right on top of an
    // existing balance too.
    for (const auto& c : cases) {
        data->Data.Coin = c.wallet;
        Build(c.icons);
        panel->PlayAnimation(c.amount, false);
        for (int frame = 0; frame < 120; ++frame) {
            scene.RunFrame(Frame);
            // Checked after each frame, because a fractional balance halfway through could still
            // add up to a whole one at the end.
            ASSERT_EQ(data->Data.Coin, std::floor(data->Data.Coin)) << c.amount << " over " << c.icons;
        }
        // Exact equality is fair here: whole numbers of this size are held exactly by a float.
        EXPECT_EQ(data->Data.Coin, c.wallet + c.amount) << c.amount << " over " << c.icons;
    }
}

// No frame is run, so both the payment and the save have to happen inside the call. With no last
// landing to wait for, the amount would otherwise be lost.
TEST_F(Burst, WithoutIconsTheAmountIsPaidAtOnce) {
    Build(0);
    panel->PlayAnimation(12.0f, true);
    EXPECT_EQ(data->Data.Gem, 12.0f);
    EXPECT_TRUE(Saved());
}

// ---------------------------------------------------------------- sound

TEST_F(Presentation, OneShotsAndClicksGoToTheirSources) {
    // With no mix set the volume is 1. The list is compared unfiltered, so a loop or an extra
    // sound would fail as well.
    refs->PlayOneShotTargetAudio("spawn");
    refs->PlayButtonClickSoundTapDown();
    refs->PlayButtonClickSoundTapUp();
    const std::vector<PlayedSound> expected{{Kind::OneShot, AudioSource::Gameplay, "spawn", 1.0f},
                                            {Kind::OneShot, AudioSource::Interface, "click_down", 1.0f},
                                            {Kind::OneShot, AudioSource::Interface, "click_up", 1.0f}};
    EXPECT_EQ(audio->Played(), expected);
}

// A start that is still pending is cancelled by a stop whatever clip the stop names, as the third
// row shows. A clip that already loops ends only when its own name is given. A second start while
// one is pending takes its place, so two delays don't run side by side.
TEST_F(Presentation, DelayedBackgroundStartsAfterItsRealTimeDelayUnlessStopped) {
    AudioPlayer& player = *scene.GetSystem<AudioPlayer>();
    const struct {
        const char* name;
        std::vector<std::pair<const char*, float>> plays; // clip and delay, in order
        const char* stop;                                 // stopped at 2 s, or nullptr
        const char* at4;                                  // what loops at 4.9 s
        const char* at6;                                  // and at 6 s
    } cases[] = {
        {"no stop", {{"tune_a", 5.0f}}, nullptr, "", "tune_a"},
        {"stopped before the delay", {{"tune_a", 5.0f}}, "tune_a", "", ""},
        {"stop names another clip", {{"tune_a", 5.0f}}, "tune_b", "", ""},
        {"immediate", {{"tune_a", 0.0f}}, nullptr, "tune_a", "tune_a"},
        {"stop leaves another clip", {{"tune_b", 0.0f}}, "tune_a", "tune_b", "tune_b"},
        {"stop ends its own clip", {{"tune_b", 0.0f}}, "tune_b", "", ""},
        {"a newer start replaces a pending one", {{"tune_a", 5.0f}, {"tune_b", 5.0f}}, "tune_b", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Silences what the row before left looping. No start is pending by then, as a row lasts 6
        // s and its longest delay is 5 s.
        player.Stop(AudioSource::Gameplay);
        for (const auto& [clip, delay] : c.plays)
            sound->PlayBackgroundTargetAudio(clip, delay);
        // The three runs reach 2 s, 4.90625 s and 6.015625 s, so a 5 s delay expires between the
        // last two checks.
        Run(2.0f);
        if (c.stop) refs->StopBackgroundTargetAudio(c.stop);
        Run(2.9f);
        EXPECT_EQ(player.CurrentClip(AudioSource::Gameplay), c.at4);
        Run(1.1f);
        EXPECT_EQ(player.CurrentClip(AudioSource::Gameplay), c.at6);
    }
}

// Outside battles the menu's music fills the quiet after a rest; a battle's music takes its place (the
// mixer fades one into the other) and when that stops the menu's comes back. All in real time: the
// fixture runs at time scale 0.
TEST_F(Presentation, MenuMusicFillsTheQuietAndGivesWayToBattleMusic) {
    AudioPlayer& player = *scene.GetSystem<AudioPlayer>();
    // The fixture's manager knows no menu tune; this one takes tune_b for it.
    scene.CreateNode("Menu").AddComponent<SoundManager>(SoundManagerDef{._menuMusic = "tune_b"});
    const struct {
        float after;
        const char* loops;
    } steps[] = {{1.0f, ""}, {1.0f, "tune_b"}};
    // The rest before the menu's music begins lies between 1 s and 2 s of quiet, so the first
    // check hears nothing and the second hears the tune.
    for (const auto& step : steps) {
        Run(step.after);
        EXPECT_EQ(player.CurrentClip(AudioSource::Gameplay), step.loops);
    }
    // The delay counts from here. The checks come at about 4.91 s and 5.11 s, one on each side of
    // the change.
    sound->PlayBackgroundTargetAudio("tune_a", 5.0f);
    Run(4.9f);
    EXPECT_EQ(player.CurrentClip(AudioSource::Gameplay), "tune_b"); // on until the battle's begins
    Run(0.2f);
    EXPECT_EQ(player.CurrentClip(AudioSource::Gameplay), "tune_a");
    // A stop opens a new rest: still quiet after 1 s, and the menu's music is back by 2 s.
    refs->StopBackgroundTargetAudio("tune_a");
    Run(1.0f);
    EXPECT_EQ(player.CurrentClip(AudioSource::Gameplay), "");
    Run(1.0f);
    EXPECT_EQ(player.CurrentClip(AudioSource::Gameplay), "tune_b");
    // Music like any other: at the music's volume.
    player.SetMix({.music = 0.3f});
    // The tune is made to start again because a loop's volume is recorded when it starts; back()
    // is then the start made under the new mix.
    player.Stop(AudioSource::Gameplay);
    Run(2.0f);
    EXPECT_EQ(Heard(Kind::Loop).back(), (PlayedSound{Kind::Loop, AudioSource::Gameplay, "tune_b", 0.3f}));
}

// Music and sound get different volumes, so the recorded number shows which of the two a sound
// followed.
TEST_F(Presentation, InterfaceSoundsAndVolumeSamplesPlayOnTheInterfaceSource) {
    scene.GetSystem<AudioPlayer>()->SetMix({.music = 0.5f, .sound = 0.25f});
    const std::pair<InterfaceSound, const char*> named[] = {
        {InterfaceSound::Tap, "click_down"},       {InterfaceSound::Tab, "tab"},
        {InterfaceSound::Purchase, "purchase"},    {InterfaceSound::Refused, "refused"},
        {InterfaceSound::PopupOpen, "popup_open"}, {InterfaceSound::PopupClose, "popup_close"}};
    std::vector<PlayedSound> expected;
    // None must leave no record at all, since nothing is added to expected for it.
    refs->PlayInterfaceSound(InterfaceSound::None);
    for (const auto& [which, clip] : named) {
        refs->PlayInterfaceSound(which);
        expected.push_back({Kind::OneShot, AudioSource::Interface, clip, 0.25f});
    }
    // The flag picks the volume to try out: true gives the music's 0.5, false the sound's 0.25.
    // Both play on the interface source, so sampling leaves the music's source alone.
    refs->PlayVolumeSample(true);
    refs->PlayVolumeSample(false);
    expected.push_back({Kind::OneShot, AudioSource::Interface, "volume_sample", 0.5f});
    expected.push_back({Kind::OneShot, AudioSource::Interface, "volume_sample", 0.25f});
    EXPECT_EQ(audio->Played(), expected);
}

// A plain button taps unless told otherwise; a dipping one taps through its dip, once.
TEST_F(Press, EveryWiredButtonSoundsOnce) {
    struct Case {
        const char* name;
        bool dips;
        InterfaceSound sound;
        std::vector<const char*> heard;
    };
    const Case cases[] = {{"plain", false, InterfaceSound::Tap, {"click_down"}},
                          {"tab", false, InterfaceSound::Tab, {"tab"}},
                          {"silent", false, InterfaceSound::None, {}},
                          {"dipping", true, InterfaceSound::Tap, {"click_down"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node& node = scene.CreateNode(c.name);
        node.AddComponent<Button>();
        if (c.dips) node.AddComponent<ButtonAnimation>();
        int ran = 0;
        WireButton(
            scene, node.Handle(), true, [&ran] { ++ran; }, c.sound);
        // Anything heard during wiring is dropped, so what follows comes from the click alone.
        audio->Clear();
        node.GetComponent<Button>()->Click();
        // A dipping button runs its action after the 0.15 s dip, and 0.25 s leaves room for it. A
        // plain one needs no wait but gets the same treatment.
        Run(0.25f);
        EXPECT_EQ(ran, 1);
        std::vector<const char*> heard;
        for (const PlayedSound& p : audio->Played())
            heard.push_back(p.clip.c_str());
        // A wrong count is reported here without ending the test. The loop below stops at the
        // shorter list, so it can't index past either one.
        EXPECT_EQ(heard.size(), c.heard.size());
        for (size_t i = 0; i < std::min(heard.size(), c.heard.size()); ++i)
            EXPECT_STREQ(heard[i], c.heard[i]);
    }
}

// No frame is run between the calls, so the sounds come straight from the change of active state.
// The second SetActive(false) changes nothing and must therefore be silent.
TEST_F(Presentation, APopupSoundsAsItOpensAndAsItCloses) {
    Node& popup = scene.CreateNode("Popup");
    popup.SetActive(false);
    popup.AddComponent<PopupSound>();
    popup.SetActive(true);
    popup.SetActive(false);
    popup.SetActive(false);
    const std::vector<PlayedSound> expected{{Kind::OneShot, AudioSource::Interface, "popup_open", 1.0f},
                                            {Kind::OneShot, AudioSource::Interface, "popup_close", 1.0f}};
    EXPECT_EQ(audio->Played(), expected);
}

// Built without the fixture, whose constructor has already run a frame. Until the first frame a
// popup counts as being set up: hiding it makes no sound, neither then nor when that frame runs.
// From there on, opening sounds at once.
TEST(PopupSoundBuild, APopupMadeAndHiddenBeforeTheFirstFrameIsSilent) {
    Scene scene;
    SoundBank bank;
    for (const char* name : {"popup_open", "popup_close"})
        bank.Add({name, 8000, {0, 100, 0}});
    auto backend = std::make_unique<NullAudioBackend>();
    NullAudioBackend& audio = *backend;
    scene.AddSystem<AudioPlayer>(std::move(bank), std::move(backend));
    SceneReferences& refs = scene.CreateNode("Registry").AddComponent<SceneReferences>();
    Node& soundNode = scene.CreateNode("Sound");
    soundNode.AddComponent<SoundManager>();
    refs.SoundManager = soundNode.Handle();
    Node& popup = scene.CreateNode("Popup");
    popup.AddComponent<PopupSound>();
    popup.SetActive(false);
    scene.RunFrame(Frame);
    EXPECT_EQ(audio.Count(), 0u);
    popup.SetActive(true);
    EXPECT_EQ(audio.Count(), 1u);
}

// ---------------------------------------------------------------- camera fit

TEST(CameraFit, SizeShowsTheDistanceBetweenTheCastles) {
    // The size is half the visible height, so it is the distance divided by twice the aspect: 20 /
    // (2 * 16/9) = 5.625. Swapped sides give the same positive size, and castles at one spot give
    // 0.
    const struct {
        float own, enemy, aspect, size;
    } cases[] = {
        {0, 20, 16.0f / 9.0f, 5.625f},
        {10, -10, 16.0f / 9.0f, 5.625f},
        {-4, 6, 9.0f / 16.0f, 10.0f / (2 * 9.0f / 16.0f)},
        {3, 3, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SetupCamera::OrthographicSizeFor(c.own, c.enemy, c.aspect), c.size)
            << c.own << " " << c.enemy;
}

// The horizontal distance alone counts: from -8 to 12 is 20, and the different heights don't enter
// into it.
TEST(CameraFit, FitsOnTheFirstFrameAndOnRequest) {
    Scene scene;
    Node& cameraNode = scene.CreateNode("Camera");
    Camera& camera = cameraNode.AddComponent<Camera>();
    Node& own = scene.CreateNode("Own");
    own.SetPosition({-8, 1});
    Node& enemy = scene.CreateNode("Enemy");
    enemy.SetPosition({12, -3});
    auto& fit = scene.CreateNode("Fit").AddComponent<SetupCamera>(
        SetupCameraDef{cameraNode.Handle(), own.Handle(), enemy.Handle()});
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5.0f) << "not before the first frame";
    scene.RunFrame(Frame);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 20.0f / (2 * Camera::Aspect()));
    enemy.SetPosition({2, 0});
    // Takes effect inside the call, with no frame in between; the castles are now 10 apart.
    fit.UpdateOrthographicSize();
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 10.0f / (2 * Camera::Aspect()));
}

// ---------------------------------------------------------------- refused taps

TEST_F(Press, ASpentButtonIsGreyedAndGetsItsOwnColoursBack) {
    // No role colour in the fixture has any green or blue, so these two can't be mistaken for one
    // when they come back.
    outer->SetColor(Color::FromRgba8(46, 150, 60));
    inner->SetColor(Color::FromRgba8(104, 210, 96));
    anim->ShowSpent(true);
    anim->ShowSpent(true); // a second call must not take the grey for the button's own colours
    EXPECT_EQ(outer->GetColor(), colors->NotAbleBuyEntityColor);
    EXPECT_EQ(inner->GetColor(), colors->NotAbleInnerBuyEntityColor);
    anim->ShowSpent(false);
    EXPECT_EQ(outer->GetColor(), Color::FromRgba8(46, 150, 60));
    EXPECT_EQ(inner->GetColor(), Color::FromRgba8(104, 210, 96));
}

/// A control with its price label, and the toast, under a TapFeedback the registry names.
class Refused : public Presentation {
protected:
    // The toast starts hidden, like one that is waiting for its first line. The handles are kept
    // for the tests, and the registry is given the root so that RefuseTap and CheerTap can find
    // the component from the scene alone.
    Refused() {
        Node& controlNode = scene.CreateNode("Control");
        controlNode.SetLocalPosition(Rest);
        control = controlNode.Handle();
        Node& priceNode = scene.CreateNode("Price", &controlNode);
        priceNode.AddComponent<Label>().SetColor(PriceColor);
        price = priceNode.Handle();
        Node& root = scene.CreateNode("TapFeedback");
        Node& pill = scene.CreateNode("_toast", &root);
        pill.AddComponent<Image>().SetAlpha(0.9f);
        pill.SetActive(false);
        Node& line = scene.CreateNode("_textToast", &pill);
        line.AddComponent<Label>();
        feedback = &root.AddComponent<TapFeedback>(
            TapFeedbackDef{._toast = pill.Handle(), ._textToast = line.Handle(), ._refusedSound = "tune_a"});
        refs->TapFeedback = root.Handle();
        toast = pill.Handle();
        // The base constructor ran its frame before these nodes existed, so they need one of their
        // own to start.
        Run(Frame);
    }
    // Neither the position nor the price's alpha is a default value, so an effect that ends at a
    // default instead of the starting state is caught.
    static constexpr Vec2 Rest{40, -25};
    static constexpr Color PriceColor{1.0f, 1.0f, 1.0f, 0.8f};
    // The control must still exist, as the node is dereferenced without a check; the same goes for
    // the price below.
    Vec2 ControlAt() const { return scene.Get(control)->LocalPosition(); }
    Color PriceNow() const { return scene.Get(price)->GetComponent<Label>()->GetColor(); }

    // Handles and not pointers, because one test destroys the control and goes on using them.
    NodeHandle control, price, toast;
    TapFeedback* feedback = nullptr;
};

TEST_F(Refused, TheControlShakesThePriceFlashesALineShowsAndAllComesBackToRest) {
    RefuseTap(scene, {control, price, "Need 3 more food"});
    // Six frames are about 0.09 s, early enough to catch the shake and the flash halfway.
    Run(6 * Frame); // the game is paused: all of it runs on real time
    EXPECT_NE(ControlAt(), Rest);
    EXPECT_NE(PriceNow(), PriceColor);
    EXPECT_EQ(feedback->ShownLine(), "Need 3 more food");
    EXPECT_EQ(Heard(Kind::OneShot).back().clip, "tune_a");
    // This one starts while the control is off its rest. Were the displaced position taken as the
    // new rest, the control would end up shifted.
    RefuseTap(scene, {control, price, "Need 2 more food"}); // tapped again mid-shake
    Run(10 * Frame);
    EXPECT_EQ(feedback->ShownLine(), "Need 2 more food");
    Run(3.0f);
    EXPECT_EQ(ControlAt(), Rest) << "a shake cut short by another still ends at rest";
    EXPECT_EQ(PriceNow(), PriceColor);
    EXPECT_EQ(scene.Get(price)->LocalScale(), (Vec2{1, 1}));
    EXPECT_FALSE(scene.Get(toast)->ActiveSelf());
    EXPECT_EQ(feedback->ShownLine(), "");
    EXPECT_EQ(feedback->RefusalCount(), 2);
    // The next line comes up in the pill's own look, not the faded one.
    RefuseTap(scene, {{}, {}, "Free gems again in 3:12"});
    // The empty handles name no control and no price, so just the line is shown. One frame later
    // the pill must be back at the 0.9 it was built with, although it had faded out before.
    Run(Frame);
    EXPECT_FLOAT_EQ(scene.Get(toast)->GetComponent<Image>()->Alpha(), 0.9f);
}

// Both orders are covered: a node that dies under a running shake, and a refusal whose handles are
// already dead. The second one still counts, and its line comes and goes as usual.
TEST_F(Refused, AControlDestroyedMidShakeIsSkipped) {
    RefuseTap(scene, {control, price, "Need 8 more coins"});
    Run(4 * Frame);
    scene.Destroy(*scene.Get(control));
    Run(Frame);
    RefuseTap(scene, {control, price, "Need 8 more coins"});
    Run(3.0f);
    EXPECT_EQ(feedback->RefusalCount(), 2);
    EXPECT_EQ(feedback->ShownLine(), "");
}

// A cheer uses the same handles and line as a refusal but scales the control, and it must not add
// to the refusal count.
TEST_F(Refused, ACheerPopsTheNodeAndShowsItsLineInGold) {
    CheerTap(scene, {control, price, "Archer reached Level 2!"});
    Run(8 * Frame);
    EXPECT_NE(scene.Get(control)->LocalScale(), (Vec2{1, 1}));
    EXPECT_EQ(feedback->ShownLine(), "Archer reached Level 2!");
    EXPECT_EQ(feedback->RefusalCount(), 0);
    Run(3.0f);
    EXPECT_EQ(scene.Get(control)->LocalScale(), (Vec2{1, 1}));
    EXPECT_EQ(PriceNow(), PriceColor);
}

} // namespace
} // namespace lb
