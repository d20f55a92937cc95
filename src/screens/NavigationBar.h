#pragma once
// The bottom tab bar: five tabs (battle, upgrade, gacha, shop, dungeon) whose presses switch screens
// behind the cover transition. Which tabs answer follows the tutorial's progress (Reload) and the
// tutorial's own overrides (ForceClick..., Block). The bar shows a new selection at once; the screen
// itself changes when the cover has closed.

#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/Node.h"
#include "screens/CurrentUI.h"

#include <array>

namespace lb {

class UIManager;

/// The nodes of one tab. `button` carries a Button and a RectTransform; `highlight` an Image whose
/// colour marks the selection; `hidden` is never touched; `icon` is shown when the tab is offered.
struct NavigationTab {
    NodeHandle button;
    NodeHandle highlight;
    NodeHandle hidden;
    NodeHandle icon;
};

/// The tabs in the order of CurrentUI: battle, upgrade, gacha, shop, dungeon.
struct NavigationBarDef {
    std::array<NavigationTab, 5> tabs{};
};

/// Scene component on the node SceneReferences::NavigationBar names; reaches the machine, the tutorial,
/// the colours and the sounds through SceneReferences.
class NavigationBar : public Component {
public:
    static constexpr float RestingHeight = 250.0f;
    static constexpr float SelectedHeight = 300.0f;
    static constexpr float ResizeSeconds = 0.2f;

    explicit NavigationBar(const NavigationBarDef& def);

    // Field names as the scene knows them.
    NodeHandle _battleUIBtn, _upgradeBtn, _gachaBtn, _shopBtn, _dungeonBtn;
    NodeHandle _battleUIHighlight, _upgradeHighlight, _gachaHighlight, _shopHighlight, _dungeonHighlight;
    NodeHandle _battleUIHidden, _upgradeHidden, _gachaHidden, _shopHidden, _dungeonHidden;
    NodeHandle _battleUIIcon, _upgradeIcon, _gachaIcon, _shopIcon, _dungeonIcon;

    /// The selected tab.
    lb::CurrentUI CurrentUI = lb::CurrentUI::Battle;

    // Tab permissions; false at creation, a forbidden tab ignores presses.
    bool _ableClickBattle = false;
    bool _ableClickUpgrade = false;
    bool _ableClickGacha = false;
    bool _ableClickShop = false;
    bool _ableClickDungeon = false;

    /// Select the tab and switch screens; ignored for the selected tab, during Transition, or when the
    /// tab is forbidden.
    void OpenBattleUI() { Open(lb::CurrentUI::Battle); }
    void OpenUpgradeUI() { Open(lb::CurrentUI::Upgrade); }
    void OpenGachaUI() { Open(lb::CurrentUI::Gacha); }
    void OpenShopUI() { Open(lb::CurrentUI::Shop); }
    void OpenDungeonUI() { Open(lb::CurrentUI::Dungeon); }

    /// Sets the permissions and tab icons from the tutorial flags.
    void Reload();
    /// Forbids the battle tab and points the click-here hint at the upgrade tab.
    void ForceClickUpgradeTab();
    /// Forbids the battle and upgrade tabs and points the click-here hint at the gacha tab.
    void ForceClickGachaTab();
    /// Points the click-here hint at the tab (its permission unchanged).
    void PointAtTab(lb::CurrentUI tab);
    /// Index 1: allow battle, forbid upgrade, gacha and shop (dungeon untouched); other indexes nothing.
    void Block(int index);
    /// Every tab back to resting height and the unselected colour.
    void ResetSizeButton();

    /// The permission of one tab (false for Transition).
    bool IsAllowed(lb::CurrentUI tab) const;

protected:
    void Start() override;

private:
    void Open(lb::CurrentUI tab);
    void Select(lb::CurrentUI tab);
    void TweenHeight(NodeHandle button, float height);
    void SetHighlight(NodeHandle highlight, bool selected);
    UIManager* Manager() const;
    Vec2 ButtonPosition(NodeHandle button) const;
    NodeHandle Button(lb::CurrentUI tab) const;
    NodeHandle Highlight(lb::CurrentUI tab) const;
};

} // namespace lb
