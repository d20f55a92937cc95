#pragma once
// The bottom tab bar: one tab a row of the tab table (screens/Tabs.h), whose presses switch screens
// behind the cover transition. Which tabs answer follows the tutorial's progress (Reload) and the
// tutorial's own overrides (ForceClick, Block). The bar shows a new selection at once; the screen
// itself changes when the cover has closed.

#include "config/SceneReferences.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"
#include "screens/CurrentUI.h"
#include "screens/Tabs.h"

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

    using Fields = FieldList<&NavigationTab::button, &NavigationTab::highlight, &NavigationTab::hidden,
                             &NavigationTab::icon>;
};

/// The tabs in the order of the tab table.
struct NavigationBarDef {
    std::array<NavigationTab, TabCount> tabs{};

    using Fields = FieldList<&NavigationBarDef::tabs>;
};

/// Scene component on the node SceneReferences::NavigationBar names; reaches the machine, the tutorial,
/// the colours and the sounds through SceneReferences.
class NavigationBar : public Component {
public:
    /// Its field in the scene registry, for SceneReferences::Find.
    static constexpr NodeHandle SceneReferences::*RegistryField = &SceneReferences::NavigationBar;
    static constexpr float RestingHeight = 250.0f;
    static constexpr float SelectedHeight = 300.0f;
    static constexpr float ResizeSeconds = 0.2f;

    explicit NavigationBar(const NavigationBarDef& def) : _tabs(def.tabs) {}
    /// The definition it was built with.
    NavigationBarDef Def() const { return {_tabs}; }

    /// The selected tab.
    lb::CurrentUI CurrentUI = lb::CurrentUI::Battle;

    /// The nodes of a tab (all empty for Transition).
    NavigationTab Tab(lb::CurrentUI tab) const;
    /// Whether presses on the tab answer; false at creation and for Transition.
    bool IsAllowed(lb::CurrentUI tab) const;
    /// Opens or closes the tab's presses; ignored for Transition.
    void SetAllowed(lb::CurrentUI tab, bool allowed);
    /// Select the tab and switch screens; ignored for the selected tab, during Transition, or when the
    /// tab is forbidden.
    void Open(lb::CurrentUI tab);

    /// Sets the permissions and tab icons from the tutorial flags, by the table's stage rules.
    void Reload();
    /// Forbids every tab before `tab` in the table and points the click-here hint at it.
    void ForceClick(lb::CurrentUI tab);
    /// Points the click-here hint at the tab (its permission unchanged).
    void PointAtTab(lb::CurrentUI tab);
    /// Index 1: the new player's permissions (icons untouched); other indexes nothing.
    void Block(int index);
    /// Every tab back to resting height and the unselected colour.
    void ResetSizeButton();

protected:
    void Start() override;

private:
    void Select(lb::CurrentUI tab);
    void TweenHeight(NodeHandle button, float height);
    void SetHighlight(NodeHandle highlight, bool selected);
    UIManager* Manager() const;
    Vec2 ButtonPosition(NodeHandle button) const;

    std::array<NavigationTab, TabCount> _tabs;
    std::array<bool, TabCount> _allowed{};
};

} // namespace lb
