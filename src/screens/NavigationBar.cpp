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

/// One row of the tab permissions; the first row whose progress is unfinished applies.
struct PermissionRow {
    bool battle, upgrade, gacha, shop;
    bool dungeonChanges;       // rows before the last leave the dungeon permission as it was
    std::array<bool, 4> icons; // upgrade, gacha, shop, dungeon
    const char* log;
};

constexpr std::array<PermissionRow, 4> Permissions{{
    {true, false, false, false, false, {false, false, false, false}, nullptr},
    {false, true, false, false, false, {true, false, false, false}, "Lock battle"},
    {true, true, true, false, false, {true, true, false, false}, nullptr},
    {true, true, true, true, true, {true, true, true, true}, nullptr},
}};

size_t PermissionRowFor(const SceneReferences& refs) {
    if (!refs.InitClickBattle() || !refs.InitClickSpawnUnit()) return 0;
    if (!refs.InitClickCollectReward() || !refs.InitClickUpgrade() || !refs.InitClickUpgradeLevel()) return 1;
    if (!refs.InitClickGacha() || !refs.InitClickSummon()) return 2;
    return 3;
}

} // namespace

NavigationBar::NavigationBar(const NavigationBarDef& def)
    : _battleUIBtn(def.tabs[0].button), _upgradeBtn(def.tabs[1].button), _gachaBtn(def.tabs[2].button),
      _shopBtn(def.tabs[3].button), _dungeonBtn(def.tabs[4].button),
      _battleUIHighlight(def.tabs[0].highlight), _upgradeHighlight(def.tabs[1].highlight),
      _gachaHighlight(def.tabs[2].highlight), _shopHighlight(def.tabs[3].highlight),
      _dungeonHighlight(def.tabs[4].highlight), _battleUIHidden(def.tabs[0].hidden),
      _upgradeHidden(def.tabs[1].hidden), _gachaHidden(def.tabs[2].hidden), _shopHidden(def.tabs[3].hidden),
      _dungeonHidden(def.tabs[4].hidden), _battleUIIcon(def.tabs[0].icon), _upgradeIcon(def.tabs[1].icon),
      _gachaIcon(def.tabs[2].icon), _shopIcon(def.tabs[3].icon), _dungeonIcon(def.tabs[4].icon) {}

void NavigationBar::Start() {
    Select(lb::CurrentUI::Battle);

    Scene& scene = GetScene();
    const NodeHandle self = GetNode().Handle();
    // The buttons live below the bar, but a handler must not outlive it either way.
    auto attach = [&scene, self](NodeHandle button, void (NavigationBar::*open)()) {
        Node* node = scene.Get(button);
        auto* control = node ? node->GetComponent<lb::Button>() : nullptr;
        if (!control) return;
        control->OnClick().Add([&scene, self, open] {
            Node* bar = scene.Get(self);
            auto* navigation = bar ? bar->GetComponent<NavigationBar>() : nullptr;
            if (!navigation) return;
            SceneReferences::Instance(scene).PlayButtonClickSoundTapDown();
            (navigation->*open)();
        });
    };
    attach(_battleUIBtn, &NavigationBar::OpenBattleUI);
    attach(_upgradeBtn, &NavigationBar::OpenUpgradeUI);
    attach(_gachaBtn, &NavigationBar::OpenGachaUI);
    attach(_shopBtn, &NavigationBar::OpenShopUI);
    // Answers once the tutorial is done (the last row of the permissions).
    attach(_dungeonBtn, &NavigationBar::OpenDungeonUI);

    Reload();
}

bool NavigationBar::IsAllowed(lb::CurrentUI tab) const {
    switch (tab) {
    case lb::CurrentUI::Battle:
        return _ableClickBattle;
    case lb::CurrentUI::Upgrade:
        return _ableClickUpgrade;
    case lb::CurrentUI::Gacha:
        return _ableClickGacha;
    case lb::CurrentUI::Shop:
        return _ableClickShop;
    case lb::CurrentUI::Dungeon:
        return _ableClickDungeon;
    case lb::CurrentUI::Transition:
        break;
    }
    return false;
}

void NavigationBar::Open(lb::CurrentUI tab) {
    if (CurrentUI == tab || CurrentUI == lb::CurrentUI::Transition || !IsAllowed(tab)) return;
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    auto* tutorial = refs.Get<TutorialManager>(refs.TutorialManager);
    UIManager* manager = Manager();
    if (tab == lb::CurrentUI::Upgrade && !(refs.InitClickUpgrade() && refs.InitClickUpgradeLevel())) {
        if (tutorial) tutorial->ClickUpgradeDone();
        if (manager) manager->SetActiveClickHereAnimation({}, false);
        _ableClickBattle = true;
    } else if (tab == lb::CurrentUI::Gacha && !refs.InitClickGacha()) {
        if (tutorial) tutorial->ClickGachaDone();
        if (manager) manager->SetActiveClickHereAnimation({}, false);
    }
    Select(tab);
    if (!manager) return;
    manager->EnableTransitionPanel(
        [manager, tab] {
            StateUIReferences* screens = manager->GetStateReferences();
            manager->ChangeState(screens ? screens->Get(tab) : nullptr);
        },
        [] {});
}

void NavigationBar::Select(lb::CurrentUI tab) {
    CurrentUI = tab;
    ResetSizeButton();
    TweenHeight(Button(tab), SelectedHeight);
    SetHighlight(Highlight(tab), true);
}

void NavigationBar::ResetSizeButton() {
    // The dungeon tab as well: it opens a screen now, and would otherwise stay raised after it.
    for (const auto tab : {lb::CurrentUI::Battle, lb::CurrentUI::Upgrade, lb::CurrentUI::Gacha, lb::CurrentUI::Shop,
                           lb::CurrentUI::Dungeon}) {
        TweenHeight(Button(tab), RestingHeight);
        SetHighlight(Highlight(tab), false);
    }
}

void NavigationBar::TweenHeight(NodeHandle button, float height) {
    // Resting tabs take the battle tab's width; a raised tab keeps its own.
    Node* battle = GetScene().Get(_battleUIBtn);
    const auto* battleRect = battle ? battle->GetComponent<RectTransform>() : nullptr;
    Node* node = GetScene().Get(button);
    const auto* rect = node ? node->GetComponent<RectTransform>() : nullptr;
    if (!battleRect || !rect) return;
    const float width = height == SelectedHeight ? rect->Size().x : battleRect->Size().x;
    auto& tweens = TweenSystem::Of(GetScene());
    // A newer size wins over one still running (the selected tab is first reset, then raised).
    tweens.KillTarget(button);
    tweens.Size(button, {width, height}, {.duration = ResizeSeconds, .realTime = true});
}

void NavigationBar::SetHighlight(NodeHandle highlight, bool selected) {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    const auto* colours = refs.Get<Constant>(refs.Constant);
    Node* node = GetScene().Get(highlight);
    auto* image = node ? node->GetComponent<Image>() : nullptr;
    if (!colours || !image) return;
    image->SetColor(selected ? colours->HighlightNavigationBar : colours->HiddenNavigationBar);
}

void NavigationBar::Reload() {
    const PermissionRow& row = Permissions[PermissionRowFor(SceneReferences::Instance(GetScene()))];
    if (row.log) Log::Info("{}", row.log);
    _ableClickBattle = row.battle;
    _ableClickUpgrade = row.upgrade;
    _ableClickGacha = row.gacha;
    _ableClickShop = row.shop;
    if (row.dungeonChanges) _ableClickDungeon = true;
    const std::array<NodeHandle, 4> icons{_upgradeIcon, _gachaIcon, _shopIcon, _dungeonIcon};
    for (size_t i = 0; i < icons.size(); ++i)
        if (Node* icon = GetScene().Get(icons[i])) icon->SetActive(row.icons[i]);
}

void NavigationBar::ForceClickUpgradeTab() {
    _ableClickBattle = false;
    PointAtTab(lb::CurrentUI::Upgrade);
}

void NavigationBar::ForceClickGachaTab() {
    _ableClickBattle = false;
    _ableClickUpgrade = false;
    PointAtTab(lb::CurrentUI::Gacha);
}

void NavigationBar::PointAtTab(lb::CurrentUI tab) {
    if (UIManager* manager = Manager()) manager->SetActiveClickHereAnimation(ButtonPosition(Button(tab)), true);
}

void NavigationBar::Block(int index) {
    if (index != 1) return;
    _ableClickBattle = true;
    _ableClickUpgrade = false;
    _ableClickGacha = false;
    _ableClickShop = false;
}

UIManager* NavigationBar::Manager() const {
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    return refs.Get<UIManager>(refs.UIManager);
}

Vec2 NavigationBar::ButtonPosition(NodeHandle button) const {
    // The centre of the tab, whatever its pivot: the hand should touch the middle of the face.
    Node* node = GetScene().Get(button);
    if (!node) return {};
    const auto* rect = node->GetComponent<RectTransform>();
    return rect ? rect->WorldCenter() : node->Position();
}

NodeHandle NavigationBar::Button(lb::CurrentUI tab) const {
    const std::array<NodeHandle, 5> buttons{_battleUIBtn, _upgradeBtn, _gachaBtn, _shopBtn, _dungeonBtn};
    const auto i = static_cast<size_t>(tab);
    return i < buttons.size() ? buttons[i] : NodeHandle{};
}

NodeHandle NavigationBar::Highlight(lb::CurrentUI tab) const {
    const std::array<NodeHandle, 5> highlights{_battleUIHighlight, _upgradeHighlight, _gachaHighlight,
                                               _shopHighlight, _dungeonHighlight};
    const auto i = static_cast<size_t>(tab);
    return i < highlights.size() ? highlights[i] : NodeHandle{};
}

} // namespace lb
