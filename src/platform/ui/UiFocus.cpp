/*
 * Moves a focus over the buttons by keys, pad and stick, and draws a ring around the one that has
 * it. When there is something to do, OnInput gathers the buttons a tap would reach and those
 * scrolled out of view, runs shortcuts, finds where the focus stands or should land, and then
 * moves it or clicks. The focus and the ring are kept as node handles and looked up again when
 * needed. One flag tells that navigation is in use, a second that the ring has a button to stand
 * on, and drawing reads the second.
 */
#include "platform/ui/UiFocus.h"

#include "platform/render/Drawable.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace lb {
namespace {

// How many past focuses are remembered for Default to fall back on.
constexpr size_t HistoryLength = 8;

struct DirectionKey {
    Key key;
    FocusDirection direction;
};
// Searched in order: of two direction keys pressed in one frame, the earlier entry wins.
constexpr std::array<DirectionKey, 8> DirectionKeys{{
    {Key::Up, FocusDirection::Up},
    {Key::Down, FocusDirection::Down},
    {Key::Left, FocusDirection::Left},
    {Key::Right, FocusDirection::Right},
    {Key::PadUp, FocusDirection::Up},
    {Key::PadDown, FocusDirection::Down},
    {Key::PadLeft, FocusDirection::Left},
    {Key::PadRight, FocusDirection::Right},
}};
constexpr std::array<Key, 3> PressKeys{Key::Return, Key::Space, Key::PadA};

// The longer axis decides and a tie goes to the horizontal one: (0.6, -0.8) gives Down. A stick at
// rest would give Left, so check first that it is pushed.
FocusDirection Dominant(Vec2 stick) {
    if (std::fabs(stick.x) >= std::fabs(stick.y))
        return stick.x > 0.0f ? FocusDirection::Right : FocusDirection::Left;
    return stick.y > 0.0f ? FocusDirection::Up : FocusDirection::Down;
}

// Goes depth first. An inactive or dying node drops everything below it, and the nearest enabled
// canvas above a button decides whether it counts; a disabled canvas leaves the outer answer in
// force.
void CollectButtons(Node& node, bool underCanvas, std::vector<Node*>& out) {
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
    if (const auto* canvas = node.GetComponent<Canvas>(); canvas && canvas->IsEnabled())
        underCanvas = canvas->IsScreenSpace();
    if (underCanvas)
        if (const auto* b = node.GetComponent<Button>(); b && b->IsEnabled() && b->Focusable())
            out.push_back(&node);
    for (Node* child : node.Children())
        CollectButtons(*child, underCanvas, out);
}

// A chamfered ring: eight quads between an outer and an inner octagon, in output pixels.
void DrawRing(DrawContext& context, Vec2 lo, Vec2 hi, float width, float chamfer, Color color) {
    const auto octagon = [&](float inset) {
        // The cut shrinks with the inset and stops at 0, a square corner: a chamfer of 22 with an
        // inset of 10 leaves 22 - 4.142 = 17.858.
        const float c = std::max(0.0f, chamfer - inset * 0.4142f);
        const Vec2 a = lo + Vec2{inset, inset}, b = hi - Vec2{inset, inset};
        return std::array<Vec2, 8>{{{a.x + c, b.y},
                                    {b.x - c, b.y},
                                    {b.x, b.y - c},
                                    {b.x, a.y + c},
                                    {b.x - c, a.y},
                                    {a.x + c, a.y},
                                    {a.x, a.y + c},
                                    {a.x, b.y - c}}};
    };
    const std::array<Vec2, 8> outer = octagon(0.0f), inner = octagon(width);
    for (size_t i = 0; i < 8; ++i) {
        // Wraps round, so the last quad closes the ring at the first corner.
        const size_t j = (i + 1) % 8;
        const Quad q{{context.projection.Apply(outer[i]), context.projection.Apply(outer[j]),
                      context.projection.Apply(inner[j]), context.projection.Apply(inner[i])}};
        context.renderer.FillQuad(q, context.Tint(color));
    }
}

// Drawn over every canvas: a gold ring on a dark edge, so it reads on light and dark art alike.
class FocusRing : public CanvasLayer {
public:
    bool IsScreenSpace() const override { return true; }
    int SortingOrder() const override { return 1 << 20; }
    void DrawLayer(DrawContext& context) override {
        const auto* focus = GetScene().GetSystem<UiFocus>();
        const Node* node = focus ? focus->RingNode(GetScene()) : nullptr;
        if (!node) return;
        // Measured again at each drawing, so the ring follows a button that moves.
        const FocusBox box = UiFocus::BoxOf(*node);
        const float m = UiFocus::RingMargin, w = UiFocus::RingWidth;
        // The dark ring starts 3 units further out and is 6 wider than the gold one, which leaves
        // a dark edge of 3 on both sides of the gold.
        const Vec2 lo = box.min - Vec2{m + 3.0f, m + 3.0f}, hi = box.max + Vec2{m + 3.0f, m + 3.0f};
        // At most a quarter of either side is cut, so a small box keeps straight edges: a side of
        // 40 loses 10 at each end.
        const float chamfer = std::min({22.0f, (hi.x - lo.x) * 0.25f, (hi.y - lo.y) * 0.25f});
        DrawRing(context, lo, hi, w + 6.0f, chamfer, Color::FromRgba8(20, 24, 44, 235));
        DrawRing(context, lo + Vec2{3.0f, 3.0f}, hi - Vec2{3.0f, 3.0f}, w, chamfer,
                 Color::FromRgba8(255, 206, 64));
    }
};

} // namespace

// The pointer hides the ring first, so navigation in the same frame wins and shows it.
bool FocusRingShown(bool shown, bool pointerPressed, bool navigationPressed) {
    if (pointerPressed) shown = false;
    return shown || navigationPressed;
}

FocusBox UiFocus::BoxOf(const Node& node) {
    const auto* rt = node.GetComponent<RectTransform>();
    if (!rt) return {node.Position(), node.Position()};
    // Starts inside out, so the first corner sets both ends. Taking all four corners gives an
    // upright box around a turned rectangle.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    const Vec2 a = rt->RectMin(), b = rt->RectMax();
    for (Vec2 local : {a, Vec2{b.x, a.y}, b, Vec2{a.x, b.y}}) {
        const Vec2 p = node.TransformPoint(local);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

namespace {

ScrollView* ScrollAbove(Node& node) {
    for (Node* n = node.Parent(); n; n = n->Parent())
        if (auto* s = n->GetComponent<ScrollView>(); s && s->IsEnabled()) return s;
    return nullptr;
}

// One enabled group at or above the button that refuses interaction or lets taps through is enough
// to rule it out. Candidates asks this for buttons that failed the tap test, which does not tell
// why they failed.
bool Interactable(const Button& button) {
    if (!button.Interactable()) return false;
    for (const Node* n = &button.GetNode(); n; n = n->Parent())
        if (const auto* g = n->GetComponent<CanvasGroup>();
            g && g->IsEnabled() && (!g->Interactable() || !g->BlocksRaycasts()))
            return false;
    return true;
}

// Whether a tap in the middle of the scroll view reaches into it: nothing covers it.
bool ViewAnswers(const Scene& scene, ScrollView& view) {
    // Climbs from the node that was hit, so a hit on something inside the view counts as well.
    for (Node* n = UiSystem::HitTest(scene, UiSystem::TapPoint(view.GetNode())); n; n = n->Parent())
        if (n == &view.GetNode()) return true;
    return false;
}

} // namespace

std::vector<UiFocus::Candidate> UiFocus::Candidates(const Scene& scene) {
    std::vector<Node*> buttons;
    for (Node* root : scene.Roots())
        CollectButtons(*root, false, buttons);
    // Kept apart so that the hidden ones end up last, which Default relies on.
    std::vector<Candidate> out, hidden;
    for (Node* node : buttons) {
        auto* button = node->GetComponent<Button>();
        if (UiSystem::TapTarget(scene, *node) == button) {
            out.push_back({node, button, BoxOf(*node)});
            continue;
        }
        ScrollView* view = ScrollAbove(*node);
        const Node* content = view ? view->Content() : nullptr;
        if (!content || !Interactable(*button)) continue;
        const FocusBox box = BoxOf(*node), within = BoxOf(*content), shown = BoxOf(view->GetNode());
        const bool outside = box.min.x < shown.min.x || box.max.x > shown.max.x || box.min.y < shown.min.y ||
                             box.max.y > shown.max.y;
        // A button that no tap reaches is kept only when scrolling could bring it out: it sticks
        // out of the view, its centre lies on the content, and the view itself is not covered. One
        // that lies wholly within the view but under something else is left out.
        if (outside && within.Contains(box.Centre()) && ViewAnswers(scene, *view))
            hidden.push_back({node, button, box, view});
    }
    out.insert(out.end(), hidden.begin(), hidden.end());
    return out;
}

void UiFocus::Reveal(Node& node) {
    ScrollView* view = ScrollAbove(node);
    if (!view) return;
    const FocusBox box = BoxOf(node), shown = BoxOf(view->GetNode());
    // The shortest move along one axis that brings the box into view. In a view from 0 to 400, a
    // button from 380 to 460 moves by 400 - 460 = -60, and one that already fits moves by 0.
    const auto shift = [](float lo, float hi, float viewLo, float viewHi) {
        if (hi - lo > viewHi - viewLo) return viewLo - lo; // larger than the view: its start shows
        if (lo < viewLo) return viewLo - lo;
        if (hi > viewHi) return viewHi - hi;
        return 0.0f;
    };
    const Vec2 delta{shift(box.min.x, box.max.x, shown.min.x, shown.max.x),
                     shift(box.min.y, box.max.y, shown.min.y, shown.max.y)};
    if (delta != Vec2{}) view->Drag(delta);
}

// Makes no tap test of its own: OnInput has decided whether the ring stands. The lookup covers a
// node that went away since.
Node* UiFocus::RingNode(const Scene& scene) const {
    return _ringOn ? scene.Get(_focused) : nullptr;
}

// Gives null when the button no longer answers a tap, even though its handle is still remembered;
// OnInput takes that as a lost focus.
Node* UiFocus::Focused(const Scene& scene) const {
    if (!_shown) return nullptr;
    Node* node = scene.Get(_focused);
    auto* button = node ? node->GetComponent<Button>() : nullptr;
    return button && UiSystem::TapTarget(scene, *node) == button ? node : nullptr;
}

// Does not check that the node can hold the focus. The next OnInput does, and it is also what
// turns the ring on.
void UiFocus::SetFocus(Scene& scene, Node& node) {
    EnsureRing(scene);
    _shown = true;
    Focus(node, BoxOf(node));
}

void UiFocus::Suggest(std::optional<Vec2> canvasPoint) {
    _suggested = canvasPoint;
    // A fresh suggestion draws the focus to it once; the point itself stays as the first choice of
    // Default.
    _suggestionFresh = canvasPoint.has_value();
}

void UiFocus::Focus(Node& node, const FocusBox& box) {
    Reveal(node);
    _focused = node.Handle();
    _lastBox = box;
    // Removed before it is added, so a node stands in the history once, newest first: focusing C
    // in A, B, C gives C, A, B.
    std::erase(_history, _focused);
    _history.push_front(_focused);
    if (_history.size() > HistoryLength) _history.pop_back();
}

// The result points into the given vector and is good only as long as that vector is unchanged.
// Buttons scrolled out of view count here too.
const UiFocus::Candidate* UiFocus::Current(const std::vector<Candidate>& candidates) const {
    for (const Candidate& c : candidates)
        if (c.node->Handle() == _focused) return &c;
    return nullptr;
}

// Where the focus lands when it has nowhere to stand: where the tutorial points, the button focused
// last that answers again (a popup closed), a popup's safe choice (it just came up), the one nearest to
// where it stood (it went), the first in reading order.
const UiFocus::Candidate* UiFocus::Default(const std::vector<Candidate>& all) const {
    // Those scrolled out of view come last, and are never where the focus lands by itself.
    const auto firstHidden =
        std::find_if(all.begin(), all.end(), [](const Candidate& c) { return c.hiddenIn != nullptr; });
    // Cutting at the first hidden one works because Candidates puts them all at the end. The span
    // shares the vector's storage, so the returned pointer belongs to `all`.
    const std::span<const Candidate> candidates(all.data(), static_cast<size_t>(firstHidden - all.begin()));
    if (candidates.empty()) return nullptr;
    if (_suggested)
        for (const Candidate& c : candidates)
            if (c.box.Contains(*_suggested)) return &c;
    // The history is the outer loop, so the most recent focus wins over the order of the
    // candidates.
    for (NodeHandle h : _history)
        for (const Candidate& c : candidates)
            if (c.node->Handle() == h) return &c;
    for (const Candidate& c : candidates)
        if (c.button->FocusFirst()) return &c;
    if (_lastBox) {
        const Candidate* best = nullptr;
        float nearest = INFINITY;
        for (const Candidate& c : candidates)
            if (const float d = Vec2::Distance(c.box.Centre(), _lastBox->Centre()); d < nearest) {
                nearest = d;
                best = &c;
            }
        return best;
    }
    std::vector<FocusBox> boxes;
    for (const Candidate& c : candidates)
        boxes.push_back(c.box);
    // The list is not empty here, so the order has a first entry.
    return &candidates[ReadingOrder(boxes).front()];
}

// The ring's node is made on first use, and made again when the scene no longer has it.
void UiFocus::EnsureRing(Scene& scene) {
    if (scene.Get(_ring)) return;
    Node& ring = scene.CreateNode("FocusRing");
    ring.AddComponent<FocusRing>();
    _ring = ring.Handle();
}

bool UiFocus::Shortcuts(Scene& scene, Input& input, const std::vector<Candidate>& candidates) {
    bool pressed = false;
    for (const Input::KeyEvent& e : input.KeyEvents()) {
        // The event and the present key state must agree, so an event whose key no longer reads as
        // pressed is passed over.
        if (!e.down || !input.GetKeyDown(e.key)) continue;
        for (const Candidate& c : candidates) {
            // A button scrolled out of view does not answer its shortcut.
            if (c.hiddenIn) continue;
            const Shortcut& s = c.button->GetShortcut();
            if (s.key != e.key && s.pad != e.key) continue;
            // Taken before the tap test, so the key is used up and reported as pressed even when
            // the button no longer answers.
            input.Take(e.key);
            // Found again: an earlier press of this frame may have changed the screen.
            if (UiSystem::TapTarget(scene, *c.node) == c.button) c.button->Click();
            pressed = true;
            break;
        }
    }
    return pressed;
}

// Gives a direction once when it is pressed, then again after RepeatDelay and every RepeatPeriod
// while it is held. It keeps the state of the hold, so it has to run on frames without a key event
// too.
std::optional<FocusDirection> UiFocus::Direction(const Scene& scene, Input& input) {
    const double now = scene.GetTime().UnscaledNow();
    for (const DirectionKey& k : DirectionKeys)
        if (input.GetKeyDown(k.key)) {
            input.Take(k.key);
            _held = k.direction;
            _heldKey = k.key;
            _repeatAt = now + RepeatDelay;
            return k.direction;
        }
    const Vec2 stick = input.Stick();
    const float reach = std::hypot(stick.x, stick.y);
    // A direction is dropped only below StickRelease and a new one taken only from StickEngage up,
    // so a stick wavering between the two does not fire again. Swinging over to another direction
    // counts as a new push without a return to the centre.
    if (_stick && reach < StickRelease) _stick.reset();
    if (reach >= StickEngage && (!_stick || Dominant(stick) != *_stick)) {
        _stick = Dominant(stick);
        _held = _stick;
        _heldKey = Key::None;
        _repeatAt = now + RepeatDelay;
        return _stick;
    }
    if (!_held) return std::nullopt;
    // No held key means that the stick started the hold, which then lasts as long as the stick
    // keeps that direction.
    const bool held = _heldKey != Key::None ? input.GetKey(_heldKey) : _stick == _held;
    if (!held) {
        _held.reset();
        return std::nullopt;
    }
    if (now < _repeatAt) return std::nullopt;
    // After a long frame the missed repeats are dropped instead of made up in a burst: with a
    // period of 0.1, a repeat due at 1.0 but seen at 2.0 sets the next one to 2.0, not 1.1.
    _repeatAt = std::max(_repeatAt + RepeatPeriod, now);
    return _held;
}

void UiFocus::OnInput(Scene& scene) {
    Input* input = scene.GetSystem<Input>();
    if (!input) return;
    const bool pointerPressed =
        std::any_of(input->PointerEvents().begin(), input->PointerEvents().end(),
                    [](const PointerEvent& e) { return e.action == PointerAction::Down; });
    const auto* ui = scene.GetSystem<UiSystem>();
    // While the UI system has a focus of its own, this leaves the keys to it: nothing is taken and
    // no candidates are gathered.
    if (ui && ui->Focused(scene)) {
        _shown = FocusRingShown(_shown, pointerPressed, false);
        return;
    }
    const bool anyKey = std::any_of(input->KeyEvents().begin(), input->KeyEvents().end(),
                                    [](const Input::KeyEvent& e) { return e.down; });
    // Runs before the shortcuts, so a direction key is taken before a button could claim it.
    const std::optional<FocusDirection> direction = Direction(scene, *input);
    const bool tab = input->GetKeyDown(Key::Tab);
    const bool press =
        std::any_of(PressKeys.begin(), PressKeys.end(), [&](Key k) { return input->GetKeyDown(k); });
    const bool navigation = direction || tab || press;
    // The state before this frame, needed below to tell the key that brings up the ring from one
    // that acts.
    const bool wasShown = _shown;
    _shown = FocusRingShown(_shown, pointerPressed, navigation);
    // Most frames have nothing for the focus to do: no key, no direction, no ring to keep standing.
    const bool lost = _shown && !Focused(scene);
    // A lost focus takes the ring down at once; it comes back below when the focus finds a new
    // place.
    _ringOn = _shown && !lost;
    if (!anyKey && !navigation && !lost && !_suggestionFresh) return;

    std::vector<Candidate> candidates = Candidates(scene);
    // A click may have changed the screen, so the list is gathered again before anything points
    // into it.
    if (anyKey && Shortcuts(scene, *input, candidates)) candidates = Candidates(scene);
    // A suggestion that no visible button holds stays fresh and is tried again on the next call.
    if (_suggestionFresh && _suggested)
        for (const Candidate& c : candidates)
            if (!c.hiddenIn && c.box.Contains(*_suggested)) {
                Focus(*c.node, c.box);
                _suggestionFresh = false;
                break;
            }
    const Candidate* current = Current(candidates);
    if (!current) {
        current = Default(candidates);
        // The focus is placed even while the ring is hidden, so the first navigation key has a
        // place to show.
        if (current) Focus(*current->node, current->box);
    }
    _ringOn = _shown && current;
    if (!navigation) return;
    EnsureRing(scene);
    if (tab) input->Take(Key::Tab);
    // The press keys are taken on every navigation, also when this frame only brings up the ring.
    for (Key k : PressKeys)
        input->Take(k);
    if (!wasShown || !current) return; // the first key only shows where the focus stands
    // One action a frame: a direction goes before Tab, and Tab before a press.
    if (direction) {
        std::vector<FocusBox> boxes;
        for (const Candidate& c : candidates)
            boxes.push_back(c.box);
        // The boxes are in the order of the candidates, so the index fits both. Hidden buttons
        // take part, and Focus scrolls to the one chosen.
        if (const std::optional<size_t> next = NearestInDirection(boxes, current->box, *direction))
            Focus(*candidates[*next].node, candidates[*next].box);
    } else if (tab) {
        std::vector<FocusBox> boxes;
        for (const Candidate& c : candidates)
            boxes.push_back(c.box);
        const std::vector<size_t> order = ReadingOrder(boxes);
        // The pointer's offset in the vector is the candidate's index; this finds its place in
        // reading order.
        const size_t at = static_cast<size_t>(
            std::find(order.begin(), order.end(), static_cast<size_t>(current - candidates.data())) -
            order.begin());
        const size_t n = order.size();
        // Wraps at both ends, and adding n first keeps the unsigned value from going below zero:
        // of 5 buttons, back from 0 gives (0 + 5 - 1) % 5 = 4, and forward from 4 gives 0.
        const size_t next = input->GetKey(Key::Shift) ? (at + n - 1) % n : (at + 1) % n;
        Focus(*candidates[order[next]].node, candidates[order[next]].box);
    } else if (press) {
        current->button->Click();
    }
}

} // namespace lb
