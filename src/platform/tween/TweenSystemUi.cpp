// The interface and sprite tweens of TweenSystem: accessors that reach a component of the target node.

#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace lb {
namespace {

using Value = TweenSystem::Value;

Value OfColor(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(const Value& v) {
    return {v[0], v[1], v[2], v[3]};
}
// A vector takes channels 0 and 1; the two zeros only fill the array, and ToVec2 ignores them.
Value OfVec2(Vec2 v) {
    return {v.x, v.y, 0.0f, 0.0f};
}
Vec2 ToVec2(const Value& v) {
    return {v[0], v[1]};
}

// Written as templates so that Graphic and SpriteRenderer share one pair of accessors. OnComponent
// takes plain function pointers, which these instantiations convert to.
template <typename C> Value ColorOf(C& c) {
    return OfColor(c.GetColor());
}
template <typename C> void SetColorOf(C& c, const Value& v) {
    c.SetColor(ToColor(v));
}

} // namespace

// Shared route of the component tweens below. It checks that the node has a C, wraps the typed get
// and set into node accessors, and passes them to AddHandle with the channel range to drive.
template <typename C>
TweenHandle TweenSystem::OnComponent(NodeHandle target, const char* what, Shape shape, Value to,
                                     int firstChannel, int channels, TweenDef def, Value (*get)(C&),
                                     void (*set)(C&, const Value&)) {
    // Checked before a tween is made, so a failed lookup costs one warning and gives an empty
    // handle. The node may be null here, hence the substitute for its path.
    Node* node = _scene.Get(target);
    if (!node || !node->GetComponent<C>()) {
        Log::Warning("Tween: {} has no {}", node ? node->Path() : std::string("a destroyed node"), what);
        return {};
    }
    // Replaces whatever target the caller left in def, so the tween is keyed to the node whose
    // component it changes and ends with it.
    def.target = target;
    // The lambdas keep the two function pointers, not the component, and look the component up on
    // every call. If it is removed while the tween runs, reads give zeros and writes do nothing.
    // The node itself is not checked, which relies on the target set above.
    Access access{[get](Node* n) {
                      C* c = n->GetComponent<C>();
                      return c ? get(*c) : Value{};
                  },
                  [set](Node* n, const Value& v) {
                      if (C* c = n->GetComponent<C>()) set(*c, v);
                  }};
    return AddHandle(std::move(def), std::move(access), shape, to, firstChannel, channels);
}

// First channel 3 with a count of 1 makes alpha the driven channel, so the zeros for red, green
// and blue in `to` are not goals. The order of the tests decides which component wins when a node
// has several.
TweenHandle TweenSystem::Fade(NodeHandle target, float alpha, TweenDef def) {
    const Node* node = _scene.Get(target);
    const Value to{0, 0, 0, alpha};
    if (node && node->GetComponent<Graphic>())
        return OnComponent<Graphic>(target, "Graphic", Shape::Lerp, to, 3, 1, std::move(def),
                                    ColorOf<Graphic>, SetColorOf<Graphic>);
    if (node && node->GetComponent<SpriteRenderer>())
        return OnComponent<SpriteRenderer>(target, "SpriteRenderer", Shape::Lerp, to, 3, 1, std::move(def),
                                           ColorOf<SpriteRenderer>, SetColorOf<SpriteRenderer>);
    // The last choice is not tested first: OnComponent does that, and also handles a destroyed
    // node. Its warning therefore names all three components that would have served.
    return OnComponent<CanvasGroup>(
        target, "Graphic, SpriteRenderer or CanvasGroup", Shape::Lerp, to, 3, 1, std::move(def),
        [](CanvasGroup& g) {
            // Alpha sits in slot 3, as in a colour, so the same `to` and channel range fit all
            // three branches.
            return Value{0, 0, 0, g.Alpha()};
        },
        [](CanvasGroup& g, const Value& v) { g.SetAlpha(v[3]); });
}

// The sprite is chosen only when there is no Graphic. Everything else goes to the Graphic call,
// including a node with neither component, which is why that warning names both.
TweenHandle TweenSystem::ColourTo(NodeHandle target, Color to, TweenDef def) {
    const Node* node = _scene.Get(target);
    if (node && node->GetComponent<SpriteRenderer>() && !node->GetComponent<Graphic>())
        return OnComponent<SpriteRenderer>(target, "SpriteRenderer", Shape::Lerp, OfColor(to), 0, 4,
                                           std::move(def), ColorOf<SpriteRenderer>,
                                           SetColorOf<SpriteRenderer>);
    return OnComponent<Graphic>(target, "Graphic or SpriteRenderer", Shape::Lerp, OfColor(to), 0, 4,
                                std::move(def), ColorOf<Graphic>, SetColorOf<Graphic>);
}

TweenHandle TweenSystem::FillAmount(NodeHandle target, float fill, TweenDef def) {
    return OnComponent<Image>(
        target, "Image", Shape::Lerp, {fill, 0, 0, 0}, 0, 1, std::move(def),
        [](Image& i) {
            return Value{i.FillAmount(), 0, 0, 0};
        },
        [](Image& i, const Value& v) { i.SetFillAmount(v[0]); });
}

TweenHandle TweenSystem::Size(NodeHandle target, Vec2 size, TweenDef def) {
    return OnComponent<RectTransform>(
        target, "RectTransform", Shape::Lerp, OfVec2(size), 0, 2, std::move(def),
        [](RectTransform& r) { return OfVec2(r.Size()); },
        [](RectTransform& r, const Value& v) { r.SetSize(ToVec2(v)); });
}

TweenHandle TweenSystem::AnchoredPosition(NodeHandle target, Vec2 to, TweenDef def) {
    return OnComponent<RectTransform>(
        target, "RectTransform", Shape::Lerp, OfVec2(to), 0, 2, std::move(def),
        [](RectTransform& r) { return OfVec2(r.AnchoredPosition()); },
        [](RectTransform& r, const Value& v) { r.SetAnchoredPosition(ToVec2(v)); });
}

// Builds an ordinary move whose end value is `amount`, then MakePunch turns it into a push by that
// amount. Without a RectTransform, MakePunch is handed the empty handle.
TweenHandle TweenSystem::PunchAnchoredPosition(NodeHandle target, Vec2 amount, int vibrato, float elasticity,
                                               TweenDef def) {
    return MakePunch(AnchoredPosition(target, amount, std::move(def)), vibrato, elasticity);
}

namespace {
Value ScrollOf(ScrollView& s) {
    return OfVec2(s.NormalizedPosition());
}
// Writes both axes even for a tween that drives one. The view clamps each to 0..1, so an ease that
// overshoots stops at the edge of the content.
void SetScrollOf(ScrollView& s, const Value& v) {
    s.SetNormalizedPosition(ToVec2(v));
}
} // namespace

TweenHandle TweenSystem::Scroll(NodeHandle target, Vec2 normalized, TweenDef def) {
    return OnComponent<ScrollView>(target, "ScrollView", Shape::Lerp, OfVec2(normalized), 0, 2,
                                   std::move(def), ScrollOf, SetScrollOf);
}

TweenHandle TweenSystem::ScrollHorizontal(NodeHandle target, float normalized, TweenDef def) {
    return OnComponent<ScrollView>(target, "ScrollView", Shape::Lerp, {normalized, 0, 0, 0}, 0, 1,
                                   std::move(def), ScrollOf, SetScrollOf);
}

// The goal must sit in the slot that the first channel names: for 0.25 the value is {0, 0.25, 0,
// 0} with first channel 1, and the leading zero is not a goal for x.
TweenHandle TweenSystem::ScrollVertical(NodeHandle target, float normalized, TweenDef def) {
    return OnComponent<ScrollView>(target, "ScrollView", Shape::Lerp, {0, normalized, 0, 0}, 1, 1,
                                   std::move(def), ScrollOf, SetScrollOf);
}

} // namespace lb
