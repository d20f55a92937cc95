/*
 * Shows one mission's line, reward and colour, and turns a tap on a finished one into gems. Init
 * binds the panel to a mission and pops it in, UpdateState rewrites the line as events are
 * counted, and MissionWaitCollectReward starts a pulse that renews itself while _waiting is set.
 * CollectReward ends the pulse, clears the stored progress, pays, and calls the mission's
 * OnCompleteMission, which leads through the manager back to Init for the next mission. Callbacks
 * that run later hold node handles and look the panel up again, since it may be gone by then.
 */
#include "missions/MissionUI.h"
#include "platform/files/Catalogue.h"

#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "missions/IMissionScreen.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/CoinCollectAnimation.h"
#include "presentation/TapFeedback.h"
#include "save/DataManager.h"

#include <fmt/format.h>

namespace lb {

std::string MissionUI::FloatText(float value) {
    return fmt::format("{}", value);
}

std::string MissionUI::NameText(const std::string& name, const std::string& achieved, float target) {
    // The name is translated at each write, not once in Init, so writing the line again is enough
    // to follow a change of language. "Spawn" with achieved "3" and target 10 gives "Spawn 3/10"
    // when the translation is the same word.
    return std::string(Tr(name)) + " " + achieved + "/" + FloatText(target);
}

void MissionUI::Awake() {
    Node* node = GetScene().Get(_def._collectReward);
    auto* button = node ? node->GetComponent<Button>() : nullptr;
    if (!button) return;
    button->OnClick().Add([&scene = GetScene(), self = GetNode().Handle()] {
        Node* panel = scene.Get(self);
        if (auto* ui = panel ? panel->GetComponent<MissionUI>() : nullptr) ui->CollectReward();
    });
}

MissionManager* MissionUI::Manager() const {
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    return refs.Find<MissionManager>();
}

void MissionUI::Paint(bool done) const {
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    const auto* colours = refs.Find<Constant>();
    Node* node = GetScene().Get(_def.background ? _def.background : GetNode().Handle());
    auto* image = node ? node->GetComponent<Image>() : nullptr;
    if (colours && image) image->SetColor(done ? colours->DoneMissionColor : colours->NotDoneMissionColor);
}

// A tween stopped midway leaves the node at an in-between scale, so full size is set after the
// kill. Clearing _waiting lets the next finished mission start its own pulse.
void MissionUI::StopTweens() {
    TweenSystem::Of(GetScene()).KillTarget(GetNode().Handle());
    GetNode().SetLocalScale({1.0f, 1.0f});
    _waiting = false;
    if (Node* badge = GetScene().Get(_def.collectBadge)) badge->SetActive(false);
}

void MissionUI::Init(Mission& mission, const std::string& name) {
    StopTweens();
    Paint(false);
    _mission = &mission;
    _nameMission = name;
    // The target has to be in place before UpdateState below, which composes the line from it.
    _targetOfMission = mission.TargetOfMission;
    SetText(GetScene(), _def._textReward, fmt::format("<sprite name=\"Gem\">{}", mission.GemReward));
    UpdateState("0");

    // Pops in from nothing; a mission restored complete starts pulsing once it stands.
    GetNode().SetActive(true);
    GetNode().SetLocalScale({0.0f, 0.0f});
    TweenSystem::Of(GetScene())
        .Scale(GetNode().Handle(), {1.0f, 1.0f},
               {.duration = ShowSeconds,
                .ease = Ease::OutBack,
                .realTime = true,
                .onComplete = [&scene = GetScene(), self = GetNode().Handle(), target = &mission] {
                    Node* panel = scene.Get(self);
                    auto* ui = panel ? panel->GetComponent<MissionUI>() : nullptr;
                    // The panel may have been given another mission during the 0.3 s, so the
                    // pointer is compared before target is used. Completion is tested here rather
                    // than in Init because the manager restores saved progress after Init returns.
                    if (ui && ui->_mission == target && target->AbleGetReward())
                        ui->MissionWaitCollectReward();
                }});
}

void MissionUI::UpdateState(float achieved) {
    UpdateState(FloatText(achieved));
}

void MissionUI::UpdateState(const std::string& achieved) {
    _achieved = achieved;
    // Remembering the language generation makes Update rewrite the line once per change instead of
    // on each frame.
    _language = LanguageGeneration();
    SetText(GetScene(), _def._textNameMission, NameText(_nameMission, achieved, _targetOfMission));
}

void MissionUI::Update() {
    // An empty name means no mission has been shown yet, so there is no line to translate.
    if (_language != LanguageGeneration() && !_nameMission.empty()) UpdateState(_achieved);
}

void MissionUI::MissionWaitCollectReward() {
    if (_waiting) return; // one pulse loop, also when completion and the pop-in meet
    _waiting = true;
    Paint(true);
    if (Node* badge = GetScene().Get(_def.collectBadge)) badge->SetActive(true);
    Pulse(0.0f);
}

// Each punch starts the next from its own completion: with a 0.6 s punch and a 2 s delay, punches
// begin at 0, 2.6 and 5.2 s. The chain ends when a completion finds _waiting cleared.
void MissionUI::Pulse(float delay) {
    TweenSystem::Of(GetScene())
        .PunchScale(GetNode().Handle(), {0.1f, 0.1f}, 5, 0.2f,
                    {.duration = PulseSeconds,
                     .delay = delay,
                     .realTime = true,
                     .onComplete = [&scene = GetScene(), self = GetNode().Handle()] {
                         Node* panel = scene.Get(self);
                         auto* ui = panel ? panel->GetComponent<MissionUI>() : nullptr;
                         if (ui && ui->_waiting) ui->Pulse(PulseDelaySeconds);
                     }});
}

void MissionUI::CollectReward() {
    MissionManager* manager = Manager();
    // A panel still bound to a mission the manager has since replaced, or to none, ignores the
    // tap, so a reward is paid just for the current mission.
    if (!manager || !_mission || _mission != manager->CurrentMission()) return;
    if (!_mission->AbleGetReward()) {
        // The task's line shakes rather than the panel, whose own tweens are stopped at every new task.
        RefuseTap(GetScene(),
                  {_def._textNameMission, _def._textNameMission, N_("Finish the task to collect its gems")});
        return;
    }
    // Held apart from _mission, which points to the next mission once OnCompleteMission has run
    // Init on this panel.
    Mission& mission = *_mission;
    Scene& scene = GetScene();
    SceneReferences& refs = SceneReferences::Instance(scene);
    DataManager* data = refs.Find<DataManager>();
    StopTweens();
    // The next daily mission loads its progress from the record, so a finished count of 10 left
    // there would carry over into it.
    if (data) data->UpdateProgressMission(0.0f);

    // Read once, before anything is paid, so that the later callback acts on the state at the
    // moment of the tap.
    const bool tutorialStep = !refs.InitClickCollectReward();
    if (tutorialStep) {
        if (auto* hint = refs.Get<IClickHereHint>(refs.UIManager))
            hint->SetActiveClickHereAnimation({}, false);
        if (data) data->SetCurrentMission(0);
    }
    // The tutorial's step is stored only once the gems are: a quit during the burst repeats the step
    // instead of leaving it done without its gems.
    auto afterSaved = [&scene, tutorialStep, screen = _def.screen] {
        if (!tutorialStep) return;
        SceneReferences& r = SceneReferences::Instance(scene);
        if (auto* tutorial = r.Get<ITutorialCollectStep>(r.TutorialManager))
            tutorial->ClickCollectRewardDone();
        Node* node = scene.Get(screen);
        auto* battle = node ? node->GetComponent<IMissionScreen>() : nullptr;
        const auto* record = r.Find<DataManager>();
        if (battle && record) battle->UpdateMissionIndex(record->GetCurrentMission());
        if (battle) battle->UpdateTutorialGacha();
    };

    // Hiding comes before OnCompleteMission because the next mission's Init shows the panel again;
    // the other way round, the new mission would be hidden.
    GetNode().SetActive(false);
    Node* burstNode = scene.Get(_def._gemCollectionAnimation);
    auto* burst = burstNode ? burstNode->GetComponent<CoinCollectAnimation>() : nullptr;
    if (burst) {
        burst->PlayAnimation(static_cast<float>(mission.GemReward), true, afterSaved);
    } else if (data) {
        // Without a burst the gems are added and saved on the spot, and the tutorial step is
        // stored after that save, the same order as with the burst.
        data->IncreaseGem(static_cast<float>(mission.GemReward));
        data->SaveData();
        afterSaved();
    }
    mission.OnCompleteMission();
    // Init has already repainted when a next mission was set up; this covers the case where the
    // manager found no record and set up none.
    Paint(false);
}

} // namespace lb
