/*
 * Keeps an in-memory copy of the tutorial flags beside the stored preferences: Awake fills it, the
 * queries read the copy, and Done writes both. Start hands over to a routine that, once the frame
 * has ended, sets up the daily missions for a player whose steps are all finished.
 */
#include "screens/TutorialManager.h"

#include "config/SceneReferences.h"
#include "missions/IMissionManager.h"
#include "platform/files/Prefs.h"
#include "platform/scene/Scene.h"
#include "screens/IRatePrompt.h"

#include <algorithm>
#include <string>

namespace lb {

void TutorialManager::Awake() {
    Prefs& prefs = GetScene().GetPrefs();
    for (size_t i = 0; i < Keys.size(); ++i) {
        _flags[i] = prefs.GetInt(std::string(Keys[i]), 0) != 0;
    }
}

void TutorialManager::Start() {
    StartRoutine(StartDailyMissions());
}

Routine TutorialManager::StartDailyMissions() {
    co_await wait::EndOfFrame{};
    if (!CheckDoneAllTutorial()) co_return;
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    // A mission already in progress is left alone; InitMission runs only when there is none.
    if (auto* missions = refs.Get<IMissionManager>(refs.MissionManager);
        missions && !missions->HasCurrentMission())
        missions->InitMission();
}

void TutorialManager::Done(TutorialFlag flag) {
    GetScene().GetPrefs().SetInt(std::string(Keys[Index(flag)]), 1);
    _flags[Index(flag)] = true;
}

void TutorialManager::ClickSummonDone() {
    Done(TutorialFlag::ClickSummon);
    // The step is recorded before this return, so a player who has already rated still completes
    // it.
    if (GetScene().GetPrefs().GetInt(std::string(RatedKey), 0) == 1) return;
    if (Node* node = GetScene().Get(_def.RateGame))
        if (auto* prompt = node->GetComponent<IRatePrompt>()) prompt->OpenPopUp();
}

bool TutorialManager::CheckDoneAllTutorial() const {
    // StepCount is the bookkeeping flag's own index, 7, so the range covers indexes 0 to 6 and
    // stops before that flag.
    return std::all_of(_flags.begin(), _flags.begin() + StepCount, [](bool done) { return done; });
}

void TutorialManager::SetupTutorial() {
    Prefs& prefs = GetScene().GetPrefs();
    for (size_t i = 0; i < StepCount; ++i)
        prefs.SetInt(std::string(Keys[i]), _flags[i] ? 1 : 0);
}

} // namespace lb
