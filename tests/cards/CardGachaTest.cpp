/*
 * Plays the reveal of one gacha card slot frame by frame and checks its glow, badge, turn and
 * sound. SlotScene builds a small scene in which one node carries the shared references, the
 * colours and the SoundLog, and the CardGacha gets handles to the parts it shows and hides. Tests
 * call Init before an unlock method and then advance the scene with Seconds or RunFrame, because a
 * reveal is spread over time. SoundLog stamps clips with the same scene clock.
 */
#include "cards/CardGacha.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lb {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// Takes the place of the sound player. One-shot clips are recorded with the scene time at which
// they came; the other calls do nothing and leave no trace in played.
struct SoundLog : Component, ISoundPlayer {
    struct Played {
        std::string clip;
        double at;
    };
    std::vector<Played> played;
    void PlayOneShotTargetAudio(std::string_view clip) override {
        played.push_back({std::string(clip), GetTime().Now()});
    }
    void PlayBackgroundTargetAudio(std::string_view, float) override {}
    void StopBackgroundTargetAudio(std::string_view) override {}
    void PlayButtonClickSoundTapDown() override {}
    void PlayButtonClickSoundTapUp() override {}
    void PlayInterfaceSound(InterfaceSound) override {}
    void PlayVolumeSample(bool) override {}
};

/// One reveal slot with a part for every field.
struct SlotScene {
    Scene scene;
    SoundLog* sound = nullptr;
    CardGacha* slot = nullptr;
    CardGachaDef def;

    SlotScene() {
        Node& refsNode = scene.CreateNode("SceneReferences");
        auto& refs = refsNode.AddComponent<SceneReferences>();
        auto& constant = refsNode.AddComponent<Constant>();
        constant.EpicColor = Color{0.7f, 0.35f, 0.95f, 1};
        sound = &refsNode.AddComponent<SoundLog>();
        // Both references name one node, because Constant and SoundLog sit on it together as
        // components.
        refs.Constant = refs.SoundManager = refsNode.Handle();
        Node& canvas = CreateCanvas(scene, "Canvas").GetNode();
        Node& root = CreateRect(canvas, {"Slot"});
        def._body = CreateRect(root, {"Body"}).Handle();
        Node& face = CreateRect(*scene.Get(def._body), {"Face"});
        def._face = face.Handle();
        def._icon = CreateImage(face, {{"_icon"}}).GetNode().Handle();
        def._rarityIcon = CreateImage(face, {{"_rarityIcon"}}).GetNode().Handle();
        def._textLevel = CreateLabel(face, {{"_textLevel"}}).GetNode().Handle();
        def._newCardVisual = CreateRect(face, {"_newCardVisual"}).Handle();
        for (NodeHandle* glow :
             {&def._spiritCommon, &def._spiritRare, &def._spiritEpic, &def._spiritLegendary})
            *glow = CreateRect(face, {"Glow"}).Handle();
        // Added last, since def is handed over here and its handles must name existing nodes by
        // then. The frame below runs the scene once before a test touches the slot.
        slot = &root.AddComponent<CardGacha>(def);
        scene.RunFrame(Frame);
    }
    bool Shown(NodeHandle h) const { return scene.Get(h)->ActiveSelf(); }
    void Seconds(float s) {
        // Rounds to whole frames: 0.1 s gives 6.5, cut to 6. Without the added half, a product
        // just under a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            scene.RunFrame(Frame);
    }
};

TEST(CardGachaSlot, InitShowsTheRarityGlowOnlyAndTheLevel) {
    SlotScene s;
    s.slot->Init(Rarity::Epic, "icon_card_thor", 4);
    // Levels are stored from zero and shown from one, so 4 reads as 5.
    EXPECT_EQ(s.scene.GetComponent<Label>(s.def._textLevel)->Text(), "Level 5");
    EXPECT_EQ(s.scene.GetComponent<Image>(s.def._icon)->Sprite(), "icon_card_thor");
    EXPECT_EQ(s.scene.GetComponent<Image>(s.def._rarityIcon)->GetColor(), (Color{0.7f, 0.35f, 0.95f, 1}));
    EXPECT_FALSE(s.Shown(s.def._spiritCommon));
    EXPECT_FALSE(s.Shown(s.def._spiritRare));
    EXPECT_TRUE(s.Shown(s.def._spiritEpic));
    EXPECT_FALSE(s.Shown(s.def._spiritLegendary));
    s.slot->Init(Rarity::Common, "", 0); // no picture: the last one stays
    EXPECT_EQ(s.scene.GetComponent<Image>(s.def._icon)->Sprite(), "icon_card_thor");
}

TEST(CardGachaSlot, RevealKindBadgeAndSoundFollowRarityAndNewness) {
    struct Case {
        Rarity rarity;
        bool isNew;
        CardGacha::Reveal reveal;
        const char* sound;
        float soundAt;
        float turnedBy; // the glow is gone and the badge (for a new card) shown by then
    };
    const CardGachaDef authored;
    // A new Common and an owned Legendary both take the long reveal, an owned Epic the short one.
    // The clip follows newness instead: the owned Legendary gets the same one as the owned Epic.
    const Case cases[] = {
        {Rarity::Common, true, CardGacha::Reveal::Long, "card_unlock", 2.4f, 2.65f},
        {Rarity::Legendary, false, CardGacha::Reveal::Long, "card_unlock_normal", 2.4f, 2.65f},
        {Rarity::Epic, false, CardGacha::Reveal::Short, "card_unlock_normal", 0.2f,
         authored._speedUnlockIn + 0.05f},
    };
    for (const Case& c : cases) {
        SlotScene s;
        s.slot->Init(c.rarity, "icon", 0);
        const double start = s.scene.GetTime().Now();
        s.slot->UnlockCardFlourish(c.isNew);
        EXPECT_EQ(s.slot->LastReveal(), c.reveal);
        const NodeHandle glows[] = {s.def._spiritCommon, s.def._spiritRare, s.def._spiritEpic,
                                    s.def._spiritLegendary};
        // The rarity's value is the index, so glows must keep the order Common, Rare, Epic,
        // Legendary.
        const NodeHandle glow = glows[static_cast<size_t>(c.rarity)];
        // The two checks bracket the turn. In the long reveal the glow must still show after 153
        // frames (2.55 s) and be gone 6 frames later (2.65 s).
        s.Seconds(c.turnedBy - 0.1f);
        EXPECT_TRUE(s.Shown(glow));
        s.Seconds(0.1f);
        EXPECT_FALSE(s.Shown(glow));
        EXPECT_EQ(s.Shown(s.def._newCardVisual), c.isNew);
        // Runs well past the turn, so that a clip played a second time would be counted.
        s.Seconds(3.0f);
        ASSERT_EQ(s.sound->played.size(), 1u);
        EXPECT_EQ(s.sound->played[0].clip, c.sound);
        // Sounds can start only on a frame, so one and a half frames, 0.025 s, are allowed either
        // way.
        EXPECT_NEAR(s.sound->played[0].at - start, c.soundAt, 1.5f * Frame);
    }
}

TEST(CardGachaSlot, TheShortFlipTurnsEdgeOnAndBackTheLongRevealBobsUntilHidden) {
    SlotScene s;
    s.slot->Init(Rarity::Rare, "icon", 0);
    s.slot->UnlockCardNormal(false);
    const CardGachaDef authored;
    float widest = 0.0f, narrowest = 1.0f;
    // Goes two frames beyond the turn-away time, so that the widest angle falls inside the loop.
    for (float t = 0.0f; t < authored._speedUnlockIn + 2 * Frame; t += Frame) {
        s.scene.RunFrame(Frame);
        widest = std::max(widest, s.slot->Turn());
        // The sign is dropped because a mirrored face is as wide as an unmirrored one.
        narrowest = std::min(narrowest, std::abs(s.scene.Get(s.def._face)->LocalScale().x));
    }
    // The turn back starts as the turn away ends, so a 60 Hz frame sees it a few degrees short of 87.
    EXPECT_GT(widest, 75.0f);
    EXPECT_LE(widest, 87.0f);
    // The cosine of 75 degrees is 0.259, so this bound on the width matches the lower bound on the
    // angle.
    EXPECT_LT(narrowest, 0.26f); // nearly edge-on
    s.Seconds(authored._speedUnlockOut + 0.5f);
    EXPECT_NEAR(s.slot->Turn(), 0.0f, 0.01f);
    EXPECT_EQ(s.scene.Get(s.def._body)->LocalScale(), (Vec2{1.0f, 1.0f}));

    s.slot->UnlockCardLegend(false);
    s.Seconds(4.0f);
    auto& tweens = TweenSystem::Of(s.scene);
    EXPECT_GT(tweens.PlayingCount(s.def._body), 0u); // the endless bob
    // An endless tween does not stop by itself, so hiding the slot has to end it, or it would go
    // on moving a hidden body.
    s.slot->GetNode().SetActive(false);
    EXPECT_EQ(tweens.PlayingCount(s.def._body), 0u);
}

} // namespace
} // namespace lb
