/*
 * Runs the tab bar from the rule strings in Tabs, which hold one letter per tutorial stage for
 * whether a tab may be opened and whether its icon shows. Reload derives the stage from the
 * InitClick flags and applies the letters; Open checks the resulting permissions on a tap, marks
 * the tab through Select and has the transition panel change the screen. ForceClick, Block and
 * SetAllowed alter the same permissions between reloads, so their state depends on the order of
 * these calls.
 */
#include "screens/NavigationBar.h"

#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/StateUIReferences.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"

namespace lb {

namespace {

// Logged when a stage is entered by Reload; the battle tab's lock is what a tester asks about.
constexpr std::array<const char*, TabStageCount> StageLogs{nullptr, "Lock battle", nullptr, nullptr};

// The first incomplete group decides. With the battle and spawn flags set but the collect-reward
// flag missing, the stage is FirstUnitSent even if the gacha flags are already set.
TabStage StageOf(const SceneReferences& refs) {
    if (!refs.InitClickBattle() || !refs.InitClickSpawnUnit()) return TabStage::NewPlayer;
    if (!refs.InitClickCollectReward() || !refs.InitClickUpgrade() || !refs.InitClickUpgradeLevel())
        return TabStage::FirstUnitSent;
    if (!refs.InitClickGacha() || !refs.InitClickSummon()) return TabStage::RewardCollected;
    return TabStage::TutorialDone;
}

// The string needs a character for every stage, as the index is not checked. 'Y' means yes, 'K'
// keeps the present state, and another letter means no.
char RuleAt(const char* rules, TabStage stage) {
    return rules[static_cast<size_t>(stage)];
}

} // namespace

void NavigationBar::Start() {
    Select(lb::CurrentUI::Battle);

    Scene& scene = GetScene();
    const NodeHandle self = GetNode().Handle();
    // The buttons live below the bar, but a handler must not outlive it either way.
    for (const TabRow& row : Tabs) {
        Node* node = scene.Get(Tab(row.tab).button);
        auto* control = node ? node->GetComponent<lb::Button>() : nullptr;
        // A tab without a Button is passed over, and the remaining tabs still get their handlers.
        if (!control) continue;
        control->OnClick().Add([&scene, self, tab = row.tab] {
            Node* bar = scene.Get(self);
            auto* navigation = bar ? bar->GetComponent<NavigationBar>() : nullptr;
            if (!navigation) return;
            // Played before Open applies its checks, so a tap on a locked or already selected tab
            // sounds too.
            SceneReferences::Instance(scene).PlayInterfaceSound(InterfaceSound::Tab);
            navigation->Open(tab);
        });
    }

    Reload();
}

// A value that is no tab yields an empty entry instead of an index out of range; IsAllowed and
// SetAllowed guard their array the same way.
NavigationTab NavigationBar::Tab(lb::CurrentUI tab) const {
    return IsTab(tab) ? _tabs[TabIndex(tab)] : NavigationTab{};
}

bool NavigationBar::IsAllowed(lb::CurrentUI tab) const {
    return IsTab(tab) && _allowed[TabIndex(tab)];
}

void NavigationBar::SetAllowed(lb::CurrentUI tab, bool allowed) {
    if (IsTab(tab)) _allowed[TabIndex(tab)] = allowed;
}

void NavigationBar::Open(lb::CurrentUI tab) {
    if (CurrentUI == tab || CurrentUI == lb::CurrentUI::Transition || !IsAllowed(tab)) return;
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    auto* tutorial = refs.Find<TutorialManager>();
    UIManager* manager = Manager();
    // While either upgrade flag is missing, the tap counts as the tutorial's step: it is reported,
    // the hand is hidden and the battle tab is allowed again. The permission check above comes
    // first, so a locked tab cannot complete the step.
    if (tab == lb::CurrentUI::Upgrade && !(refs.InitClickUpgrade() && refs.InitClickUpgradeLevel())) {
        if (tutorial) tutorial->ClickUpgradeDone();
        if (manager) manager->SetActiveClickHereAnimation({}, false);
        SetAllowed(lb::CurrentUI::Battle, true);
    } else if (tab == lb::CurrentUI::Gacha && !refs.InitClickGacha()) {
        if (tutorial) tutorial->ClickGachaDone();
        if (manager) manager->SetActiveClickHereAnimation({}, false);
    }
    // CurrentUI changes before the transition starts, so a second tap on the same tab is dropped
    // while the panel is still running.
    Select(tab);
    if (!manager) return;
    manager->EnableTransitionPanel(
        [manager, tab] {
            // The screen is looked up when the panel runs this callback, not at the moment of the
            // tap.
            StateUIReferences* screens = manager->GetStateReferences();
            manager->ChangeState(screens ? screens->Get(tab) : nullptr);
        },
        [] {});
}

void NavigationBar::Select(lb::CurrentUI tab) {
    CurrentUI = tab;
    // The reset also covers the chosen tab, so it has to come first; after the raise it would
    // leave every tab at resting height without a highlight.
    ResetSizeButton();
    TweenHeight(Tab(tab).button, SelectedHeight);
    SetHighlight(Tab(tab).highlight, true);
}

void NavigationBar::ResetSizeButton() {
    for (const NavigationTab& tab : _tabs) {
        TweenHeight(tab.button, RestingHeight);
        SetHighlight(tab.highlight, false);
    }
}

void NavigationBar::TweenHeight(NodeHandle button, float height) {
    // Resting tabs take the battle tab's width; a raised tab keeps its own.
    Node* battle = GetScene().Get(Tab(lb::CurrentUI::Battle).button);
    const auto* battleRect = battle ? battle->GetComponent<RectTransform>() : nullptr;
    Node* node = GetScene().Get(button);
    const auto* rect = node ? node->GetComponent<RectTransform>() : nullptr;
    // Without the battle tab's rect no tab is resized, not even a raised one that would keep its
    // own width.
    if (!battleRect || !rect) return;
    // The exact float comparison holds because the callers pass the SelectedHeight and
    // RestingHeight constants themselves, not computed values.
    const float width = height == SelectedHeight ? rect->Size().x : battleRect->Size().x;
    auto& tweens = TweenSystem::Of(GetScene());
    // A newer size wins over one still running (the selected tab is first reset, then raised).
    tweens.KillTarget(button);
    tweens.Size(button, {width, height}, {.duration = ResizeSeconds, .realTime = true});
}

void NavigationBar::SetHighlight(NodeHandle highlight, bool selected) {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    const auto* colours = refs.Find<Constant>();
    Node* node = GetScene().Get(highlight);
    auto* image = node ? node->GetComponent<Image>() : nullptr;
    if (!colours || !image) return;
    image->SetColor(selected ? colours->HighlightNavigationBar : colours->HiddenNavigationBar);
}

void NavigationBar::Reload() {
    const TabStage stage = StageOf(SceneReferences::Instance(GetScene()));
    if (const char* log = StageLogs[static_cast<size_t>(stage)]) Log::Info("{}", log);
    // A 'K' leaves whatever Open, ForceClick or an earlier Reload set, so reloading does not by
    // itself return every tab to a fixed state.
    for (const TabRow& row : Tabs)
        if (const char rule = RuleAt(row.allowed, stage); rule != 'K') SetAllowed(row.tab, rule == 'Y');
    // These rules switch the icon only; whether a tap is accepted depends on the permissions
    // above.
    for (const TabRow& row : Tabs)
        if (const char rule = RuleAt(row.shown, stage); rule != 'K')
            if (Node* icon = GetScene().Get(Tab(row.tab).icon)) icon->SetActive(rule == 'Y');
}

// Tabs are compared by enum value. The target itself is not unlocked here, so it must already be
// allowed for the tap to work, and later tabs keep their permission.
void NavigationBar::ForceClick(lb::CurrentUI tab) {
    // The hand leaves no way back: every tab before the one it points at is closed.
    for (const TabRow& row : Tabs)
        if (row.tab < tab) SetAllowed(row.tab, false);
    PointAtTab(tab);
}

void NavigationBar::PointAtTab(lb::CurrentUI tab) {
    if (UIManager* manager = Manager())
        manager->SetActiveClickHereAnimation(ButtonPosition(Tab(tab).button), true);
}

void NavigationBar::Block(int index) {
    // Index 1 alone has an effect: it applies the NewPlayer permissions whatever stage the flags
    // give, and leaves the icons as they are.
    if (index != 1) return;
    for (const TabRow& row : Tabs)
        if (const char rule = RuleAt(row.allowed, TabStage::NewPlayer); rule != 'K')
            SetAllowed(row.tab, rule == 'Y');
}

UIManager* NavigationBar::Manager() const {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    return refs.Find<UIManager>();
}

Vec2 NavigationBar::ButtonPosition(NodeHandle button) const {
    // The centre of the tab, whatever its pivot: the hand should touch the middle of the face.
    Node* node = GetScene().Get(button);
    // A missing button gives the zero position, and one without a RectTransform falls back to its
    // node position.
    if (!node) return {};
    const auto* rect = node->GetComponent<RectTransform>();
    return rect ? rect->WorldCenter() : node->Position();
}

} // namespace lb
