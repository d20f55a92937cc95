#pragma once
// The interface's share of the input phase: lays out the canvases, meets the pointer with the topmost
// graphic and routes it.
//
// Topmost: screen-space canvases from the highest sorting order down (later in the scene first on a
// tie), and inside a canvas the last drawn node first. The first raycast-target graphic under the
// point wins; nothing below it is reached. The tap goes to the nearest Clickable at or above that node:
// a press and a release on the same target, without a drag, is one click. A drag that starts inside a
// scroll view scrolls it instead. Inactive nodes, canvas groups that do not block raycasts and points
// outside a RectMask are passed over; a canvas group that is not interactable disables its targets.

#include "platform/core/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneSystem.h"

namespace lb {

class Canvas;
class Clickable;
class InputField;
class Scene;

class UiSystem : public SceneSystem {
public:
    /// Pointer travel in canvas units after which a press becomes a drag.
    static constexpr float DragThreshold = 12.0f;

    void OnInput(Scene& scene) override;

    /// The topmost raycast-target node under `canvasPoint`, or nullptr.
    static Node* HitTest(const Scene& scene, Vec2 canvasPoint);
    /// The canvas point at the centre of `node`'s rectangle, as a tap would aim at it.
    static Vec2 TapPoint(Node& node);
    /// What a tap at the centre of `node` would click when that is `node`'s own Clickable and it answers
    /// (active, interactable, not covered); else nullptr. The keyboard's and gamepad's presses go
    /// through it, so they meet exactly what a tap would.
    static Clickable* TapTarget(const Scene& scene, Node& node);
    /// The text field being edited, or nullptr.
    InputField* Focused(const Scene& scene) const;

private:
    void PointerDown(Scene& scene, Vec2 p);
    void PointerMove(Scene& scene, Vec2 p);
    void PointerUp(Scene& scene, Vec2 p);
    void Focus(Scene& scene, InputField* field);

    NodeHandle _pressed; // the Clickable's node the press began on
    NodeHandle _scroll;  // the scroll view a drag would move
    NodeHandle _focused; // the text field being edited
    Vec2 _downAt;
    Vec2 _last;
    bool _held = false;
    bool _dragging = false;
};

} // namespace lb
