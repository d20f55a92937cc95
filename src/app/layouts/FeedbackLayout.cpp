#include "app/layouts/FeedbackLayout.h"

#include "app/layouts/LayoutKit.h"

#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "presentation/TapFeedback.h"

namespace lb {

NodeHandle BuildTapFeedback(Scene& scene, const FeedbackLayoutDef& def) {
    Node& canvas = CreateCanvas(scene, "CanvasFeedback", CanvasMode::ScreenSpace, def.sortingOrder).GetNode();
    Node& root = CreateRect(canvas, RectDef::Fill("TapFeedback"));
    TapFeedbackDef d;
    d._refusedSound = "refused";
    // The pill of the advertisements' notice, so that the game speaks in one voice; below the middle,
    // clear of the header, the battle's toolbar and the tab bar. It takes no taps.
    Image& pill = layout::Picture(root, layout::Centre("", {940, 130}, {0, -300}), "battleui/pill");
    layout::Keep<&TapFeedbackDef::_toast>(d, pill.GetNode());
    Label& line = layout::Text(pill.GetNode(), RectDef::Fill("", 12), "", 40, d._refusedTextColor);
    layout::Keep<&TapFeedbackDef::_textToast>(d, line.GetNode());
    pill.GetNode().SetActive(false);
    root.AddComponent<TapFeedback>(std::move(d));
    SceneReferences::Instance(scene).TapFeedback = root.Handle();
    return root.Handle();
}

} // namespace lb
