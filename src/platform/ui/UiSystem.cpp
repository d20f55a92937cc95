/*
 * Turns one frame's pointer events into clicks, scrolling and text-field focus, then hands the
 * frame's typing to the field being edited. Each event is hit-tested against the canvases, and the
 * walk from the hit node up to its ancestors decides what is clicked or scrolled. Between press
 * and release the state is kept as node handles and looked up again at each event, so a node
 * destroyed in between ends the gesture quietly. Keys come after the pointer loop, so a press that
 * moves the focus already decides who receives this frame's text.
 */
#include "platform/ui/UiSystem.h"

#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace lb {
namespace {

void CollectCanvases(Node& node, std::vector<Canvas*>& out) {
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
    if (auto* c = node.GetComponent<Canvas>(); c && c->IsEnabled() && c->IsScreenSpace()) out.push_back(c);
    for (Node* child : node.Children())
        CollectCanvases(*child, out);
}

std::vector<Canvas*> CanvasesTopFirst(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Node* root : scene.Roots())
        CollectCanvases(*root, canvases);
    // An ascending stable sort followed by a reverse puts later canvases first on a tie. For A(0),
    // B(5), C(0) the sort gives A, C, B and the reverse B, C, A; a stable descending sort would
    // leave A ahead of C.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    std::reverse(canvases.begin(), canvases.end());
    return canvases;
}

// Searches depth first, children before their parent and the last child first, the reverse of
// drawing order. An early return here drops the whole subtree, not just this node.
Node* HitNode(Node& node, const Node& canvasNode, Vec2 p) {
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return nullptr;
    if (&node != &canvasNode && node.GetComponent<CanvasLayer>()) return nullptr; // tested as its own canvas
    if (const auto* g = node.GetComponent<CanvasGroup>(); g && g->IsEnabled() && !g->BlocksRaycasts())
        return nullptr;
    const auto* rt = node.GetComponent<RectTransform>();
    if (const auto* mask = node.GetComponent<RectMask>(); mask && mask->IsEnabled() && rt && !rt->Contains(p))
        return nullptr;
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Node* hit = HitNode(**it, canvasNode, p)) return hit;
    // A node without a rectangle cannot be hit itself, but its children were already tried above.
    if (!rt) return nullptr;
    for (const auto& c : node.Components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->IsEnabled() && g->RaycastTarget() && rt->Contains(p)) return &node;
    }
    return nullptr;
}

// The nearest Clickable at or above `node`; a disabled one (or one in a non-interactable group) still
// takes the tap, so a greyed-out button does not let it through to its parent.
Node* ClickTarget(Node* node, Clickable*& target) {
    // The two results differ on purpose: the returned node owns the tap, while `target` is set
    // only if it may be clicked. An owner with a null target swallows the tap. A component that is
    // not enabled is skipped and the climb goes on.
    target = nullptr;
    for (Node* n = node; n; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            auto* clickable = dynamic_cast<Clickable*>(c.get());
            if (!clickable || !c->IsEnabled()) continue;
            bool interactable = clickable->Interactable();
            for (Node* up = n; up && interactable; up = up->Parent())
                if (const auto* g = up->GetComponent<CanvasGroup>();
                    g && g->IsEnabled() && !g->Interactable())
                    interactable = false;
            if (interactable) target = clickable;
            return n;
        }
    }
    return nullptr;
}

ScrollView* ScrollAbove(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (auto* s = n->GetComponent<ScrollView>(); s && s->IsEnabled()) return s;
    return nullptr;
}

} // namespace

Node* UiSystem::HitTest(const Scene& scene, Vec2 canvasPoint) {
    for (Canvas* canvas : CanvasesTopFirst(scene)) {
        // Rectangles must be current before they are tested; canvases below the first hit are not
        // laid out by this call.
        canvas->LayoutTree();
        if (Node* hit = HitNode(canvas->GetNode(), canvas->GetNode(), canvasPoint)) return hit;
    }
    return nullptr;
}

Vec2 UiSystem::TapPoint(Node& node) {
    for (Node* n = &node; n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>()) {
            c->LayoutTree();
            break;
        }
    return CanvasPointOf(node);
}

Clickable* UiSystem::TapTarget(const Scene& scene, Node& node) {
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return nullptr;
    Clickable* target = nullptr;
    Node* owner = ClickTarget(HitTest(scene, TapPoint(node)), target);
    // A covered node fails here because the hit resolves to another owner or to none.
    return owner == &node ? target : nullptr;
}

// The handle alone is not enough: the node may be gone or inactive, or the field may have dropped
// its focus itself.
InputField* UiSystem::Focused(const Scene& scene) const {
    Node* n = scene.Get(_focused);
    auto* field = n ? n->GetComponent<InputField>() : nullptr;
    return field && field->IsFocused() && n->ActiveInHierarchy() ? field : nullptr;
}

void UiSystem::Focus(Scene& scene, InputField* field) {
    InputField* current = Focused(scene);
    if (current == field) return;
    if (current) current->SetFocused(false);
    _focused = field ? field->GetNode().Handle() : NodeHandle{};
    if (field) field->SetFocused(true);
}

void UiSystem::PointerDown(Scene& scene, Vec2 p) {
    _held = true;
    _dragging = false;
    _downAt = _last = p;
    Node* hit = HitTest(scene, p);
    Clickable* target = nullptr;
    Node* owner = ClickTarget(hit, target);
    // A target that does not answer leaves the handle empty, so its release clicks nothing.
    _pressed = target ? owner->Handle() : NodeHandle{};
    // The search starts at the hit, not at the click owner, so a drag that begins on a button
    // inside a scroll view can still scroll.
    ScrollView* scroll = ScrollAbove(hit);
    _scroll = scroll ? scroll->GetNode().Handle() : NodeHandle{};
    auto* field = target ? dynamic_cast<InputField*>(target) : nullptr;
    // A press on anything but a text field passes null and ends the editing.
    Focus(scene, field);
}

void UiSystem::PointerMove(Scene& scene, Vec2 p) {
    if (!_held) return;
    Node* scrollNode = scene.Get(_scroll);
    // Travel is measured from the press, scrolling from the previous event. With a press at x =
    // 100 and moves to 108 and 113, the first (8) stays a tap and the second (13) starts the drag,
    // scrolling by 5. Without a scroll view a press never becomes a drag.
    if (!_dragging && scrollNode && Vec2::Distance(p, _downAt) > DragThreshold) {
        _dragging = true;
        _pressed = {}; // a drag is not a tap
    }
    if (_dragging && scrollNode)
        if (auto* scroll = scrollNode->GetComponent<ScrollView>()) scroll->Drag(p - _last);
    _last = p;
}

void UiSystem::PointerUp(Scene& scene, Vec2 p) {
    // The release position counts as a last move, so a jump past the threshold on release is a
    // drag and not a click.
    PointerMove(scene, p);
    _held = false;
    Node* pressed = scene.Get(_pressed);
    _pressed = {};
    if (_dragging || !pressed) return;
    Clickable* target = nullptr;
    Node* owner = ClickTarget(HitTest(scene, p), target);
    if (owner == pressed && target && pressed->ActiveInHierarchy()) target->Click();
}

void UiSystem::OnInput(Scene& scene) {
    Input* input = scene.GetSystem<Input>();
    if (!input) return;
    for (const PointerEvent& e : input->PointerEvents()) {
        switch (e.action) {
        case PointerAction::Down:
            PointerDown(scene, e.position);
            break;
        case PointerAction::Move:
            PointerMove(scene, e.position);
            break;
        case PointerAction::Up:
            PointerUp(scene, e.position);
            break;
        case PointerAction::Wheel:
            if (ScrollView* s = ScrollAbove(HitTest(scene, e.position))) s->Drag({0.0f, -e.wheel * 60.0f});
            break;
        }
    }
    InputField* field = Focused(scene);
    if (!field) return;
    // Text goes in before Return is read, so a submit in the same frame includes it.
    if (!input->TypedText().empty()) field->Type(input->TypedText());
    if (input->GetKeyDown(Key::Backspace)) field->Backspace();
    if (input->GetKeyDown(Key::Return)) field->Submit();
    if (input->GetKeyDown(Key::Escape)) {
        Focus(scene, nullptr);
        // Taken so that later readers do not also act on the key, such as a popup's Escape
        // shortcut.
        input->Take(Key::Escape);
    }
}

} // namespace lb
